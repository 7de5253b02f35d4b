/*
 * Drives a ProfilePage as a user would and checks what shows, what its callbacks receive and how
 * it is laid out. A test feeds the page through setInfo, setCredits and setMessage, lays it out
 * for a width, then finds fields and buttons by name or text and product rows by their place in
 * the layout. Buttons are pressed through triggerClick, which needs a turn of the message loop,
 * while rows get mouse events by direct call. The rendering test also saves PNG pictures to the
 * build folder for a person to look at; no test compares them.
 */
#include "views/profile/ProfilePage.h"

#include "app/HubLookAndFeel.h"
#include "catalog/CatalogLoader.h"
#include "support/ComponentSearch.h"
#include "views/look/Icons.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileComputerSection.h"
#include "views/profile/ProfileProductRow.h"
#include "views/profile/ProfileSummaryTiles.h"

#include <gtest/gtest.h>

namespace
{
// Matches on the component name, not on what has been typed. The result is null when no editor has
// that name, and apart from the first test's check the callers dereference it directly, so a
// renamed editor must be renamed here too.
juce::TextEditor* field (juce::Component& page, const juce::String& name)
{
    for (auto* editor : findComponents<juce::TextEditor> (page))
        if (editor->getName() == name)
            return editor;
    return nullptr;
}

// Searches by the text on the button at the moment of the call, hidden buttons included. That is
// why a test can fetch a button first and then check that it isn't visible.
juce::TextButton* button (juce::Component& page, const juce::String& text)
{
    for (auto* found : findComponents<juce::TextButton> (page))
        if (found->getButtonText() == text)
            return found;
    return nullptr;
}

/** Visible, and so is every parent up to the page. */
bool shownOn (const juce::Component& page, const juce::Component& component)
{
    // Stops at the page without asking whether the page itself is visible, because a
    // juce::Component starts out hidden and many tests never show theirs. Running out of parents
    // means the component isn't inside the page, which counts as not shown.
    for (auto* current = &component; current != &page; current = current->getParentComponent())
        if (current == nullptr || ! current->isVisible())
            return false;
    return true;
}

// Adds up which of the four form fields are shown: 2 when signing in, 3 when creating an account,
// 4 with the tester code, 0 once signed in.
int visibleFields (juce::Component& page)
{
    int count = 0;
    for (const auto* name : { "name", "email", "password", "tester code" })
        count += shownOn (page, *field (page, name)) ? 1 : 0;
    return count;
}

// Builds an event for handlers that are called directly. The press and the release share one
// position and one time, with a single click and no drag, so it reads as a still click. The
// position is in the component's own coordinates.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f,
             0.0f, 0.0f, &component, &component, now, position, now, 1, false };
}

// Sends only the mouseUp, with no mouseDown before it, so it works on components that act on
// release, as the product rows do.
void click (juce::Component& component, juce::ModifierKeys mods = {})
{
    component.mouseUp (mouseAt (component, component.getLocalBounds().getCentre().toFloat(), mods));
}

/** The component the mouse finds at a point of the product list's layout (on a visible page). */
juce::Component* foundAt (ProfilePage& page, juce::Point<float> pointInList)
{
    // getComponentAt finds nothing in a hidden component, so on an invisible page every lookup
    // would give null and the checks for gaps would pass for the wrong reason.
    jassert (page.isVisible());
    const auto& products = page.getLayout().products;
    // Row bounds in the layout count from the list's corner, so the list's position is added
    // first. Rounding then picks one whole pixel, as a real mouse position would.
    return page.getComponentAt ((pointInList + products.bounds.getPosition().toFloat()).roundToInt());
}

/** Whether a row draws its hover fill: a point left of its icon shows the row's background. */
bool isLit (ProfileProductRow& row)
{
    // At scale 1 a pixel of the snapshot matches a point of the row, so x = 6 at half height can
    // be read straight from it.
    const auto shot = row.createComponentSnapshot (row.getLocalBounds(), true, 1.0f);
    const auto fill = shot.getPixelAt (6, shot.getHeight() / 2);
    // A third colour, say from content drawn over that point, would otherwise pass silently as not
    // lit.
    EXPECT_TRUE (fill == Palette::canvas || fill == Palette::white) << fill.toDisplayString (true);
    return fill == Palette::canvas;
}

// Saves the component as a PNG on the canvas colour, replacing the picture from an earlier run.
void writeShot (juce::Component& component, const juce::String& name)
{
    const auto file = juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("view-shots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // juce::FileOutputStream goes on at the end of an existing file, so the old picture has to go
    // first or the new bytes would land behind it.
    file.deleteFile();
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    // Painted before the snapshot, so that parts the component leaves transparent get a
    // background.
    g.fillAll (Palette::canvas);
    g.drawImageAt (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), 0, 0);
    juce::FileOutputStream out (file);
    // A failed ASSERT leaves only this helper. The test that called it is marked as failed but
    // carries on.
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// The version is fixed at 1.0.0, so a test that installs one of these at "1.0.0" gets a product
// that is up to date.
Catalog::Product product (const char* id)
{
    Catalog::Product made;
    made.id = id;
    made.name = juce::String ("Product ") + id;
    made.family = "Family";
    made.version = "1.0.0";
    return made;
}

std::vector<Catalog::Product> smallCatalog()
{
    return { product ("one"), product ("two"), product ("three") };
}

TEST (ProfileForm, FieldsFollowTheModeAndTheTestShop)
{
    ProfilePage page;
    page.layOutForWidth (1231);

    for (const auto* name : { "name", "email", "password", "tester code" })
        ASSERT_NE (field (page, name), nullptr) << name;

    // A new page starts in sign-in mode with email and password alone.
    EXPECT_EQ (visibleFields (page), 2);
    EXPECT_TRUE (button (page, "SIGN IN")->isVisible());
    EXPECT_FALSE (button (page, "CREATE ACCOUNT")->isVisible());
    EXPECT_FALSE (button (page, "SIGN OUT")->isVisible());

    const auto signInHeight = page.getHeight();
    button (page, "New here? Create one")->triggerClick();
    // triggerClick only posts a message, so the click has no effect until the loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (page.isCreateMode());
    EXPECT_EQ (visibleFields (page), 3);
    EXPECT_TRUE (button (page, "CREATE ACCOUNT")->isVisible());
    EXPECT_NE (button (page, "I have an account"), nullptr);
    EXPECT_FALSE (field (page, "name")->getBounds().isEmpty()) << "the link's switch lays the page out again";
    // Create mode has one field more here, the name, and the page grows by 44 for it. The tester
    // code is still hidden and takes no room.
    EXPECT_EQ (page.getHeight(), signInHeight + 44);

    page.setTesterFieldShown (true);
    EXPECT_EQ (visibleFields (page), 4);
    EXPECT_TRUE (field (page, "tester code")->getBounds().getY() > field (page, "password")->getBounds().getY());

    // Puts a message up so that the mode switch below has something to clear.
    page.setMessage (false, "Type your password", true);
    page.setCreateMode (false);
    EXPECT_EQ (visibleFields (page), 2) << "the tester field belongs to the create form only";
    EXPECT_TRUE (page.getMessage().isEmpty()) << "switching modes clears the message";

    // An account with an email counts as signed in, and the whole form goes, including the link
    // between its two modes.
    page.setInfo ({ "Ada", "ada@example.com", "email", false }, {}, {}, {}, {});
    EXPECT_EQ (visibleFields (page), 0);
    EXPECT_TRUE (button (page, "SIGN OUT")->isVisible());
    EXPECT_FALSE (button (page, "New here? Create one")->isVisible());
}

TEST (ProfileForm, ReturnSubmitsAndBusyOrErrorsSendNothing)
{
    ProfilePage page;
    page.layOutForWidth (1000);
    juce::StringArray signIns, signUps;
    // Joining the values with a bar makes stray spaces and empty parts visible in the comparison.
    page.onSignIn = [&] (const juce::String& email, const juce::String& password) { signIns.add (email + "|" + password); };
    page.onSignUp = [&] (const juce::String& name, const juce::String& email, const juce::String& password, const juce::String& code) {
        signUps.add (name + "|" + email + "|" + password + "|" + code);
    };

    // The spaces around the address must be gone when the callback gets it. The five-character
    // password goes through because the minimum of 8 applies only when creating an account.
    field (page, "email")->setText (" ada@example.com ");
    field (page, "password")->setText ("short");
    // Calls the editor's handler directly, so the test needs no window and no keyboard focus.
    field (page, "password")->onReturnKey();
    ASSERT_EQ (signIns.size(), 1);
    EXPECT_EQ (signIns[0], "ada@example.com|short");

    // The first argument means busy and the last one marks an error.
    page.setMessage (true, "Signing in...", false);
    EXPECT_FALSE (button (page, "SIGN IN")->isEnabled());
    field (page, "email")->onReturnKey();
    EXPECT_EQ (signIns.size(), 1) << "nothing is sent while busy";

    page.setMessage (false, "Wrong password", true);
    EXPECT_TRUE (button (page, "SIGN IN")->isEnabled());
    EXPECT_EQ (field (page, "password")->getText(), "short") << "an error keeps the password for another try";

    // The switch clears the message, so the height taken next is the one without a message box.
    // The typed email and password stay: "short" is what the length check refuses below, and the
    // email turns up in the sign-up without being typed again.
    page.setCreateMode (true);
    const auto heightWithoutMessage = page.getHeight();
    field (page, "name")->setText ("Ada");
    field (page, "name")->onReturnKey();
    EXPECT_TRUE (signUps.isEmpty());
    EXPECT_TRUE (page.isMessageError());
    EXPECT_EQ (page.getMessage(), "Use at least 8 characters for the password");
    EXPECT_EQ (page.getHeight(), heightWithoutMessage + 44) << "the form's own message opens its box on the page";

    field (page, "password")->setText ("long enough");
    field (page, "password")->onReturnKey();
    ASSERT_EQ (signUps.size(), 1);
    // The part after the last bar is the tester code, empty because that field was never shown.
    EXPECT_EQ (signUps[0], "Ada|ada@example.com|long enough|");

    // Neither busy, nor a text, nor an error is how the page is told of success, in contrast to
    // the error above that kept the password.
    page.setMessage (false, "", false);
    EXPECT_TRUE (field (page, "password")->isEmpty()) << "a success empties the password";
}

TEST (ProfileProducts, EachRowOpensItsOwnProductAndGapsOpenNothing)
{
    ProfilePage page;
    page.setVisible (true);
    // Only "three", at catalog index 2, is installed. It makes up the first group alone, and "one"
    // and "two" follow as the second group with indexes 0 and 1.
    page.setInfo ({}, {}, smallCatalog(), { { "three", { true, false, "1.0.0" } } }, {});
    page.layOutForWidth (1231);

    juce::Array<int> opened;
    page.onOpenProduct = [&] (int index) { opened.add (index); };

    const auto& products = page.getLayout().products;
    ASSERT_EQ (products.installedRows.size(), 1u);
    ASSERT_EQ (products.notInstalledRows.size(), 2u);

    // The cast gives null for anything that isn't a row, such as the list behind it, so null in
    // these checks means that no row was hit.
    auto* installedRow = dynamic_cast<ProfileProductRow*> (foundAt (page, products.installedRows[0].getCentre()));
    auto* secondOther = dynamic_cast<ProfileProductRow*> (foundAt (page, products.notInstalledRows[1].getCentre()));
    ASSERT_NE (installedRow, nullptr);
    ASSERT_NE (secondOther, nullptr);

    click (*installedRow);
    click (*secondOther);
    // A right click must open nothing: three clicks are sent and only two indexes are expected.
    click (*secondOther, juce::ModifierKeys (juce::ModifierKeys::popupMenuClickModifier));
    EXPECT_EQ (opened, juce::Array<int> ({ 2, 1 })) << "installed first, then the rest; each by its catalog index";

    // The second column starts between pixels: the pixel it only touches is not the row's.
    const auto second = products.notInstalledRows[1];
    EXPECT_EQ (second.getX(), 309.75f);
    // With the list starting on a whole pixel, 309.75 - 0.5 = 309.25 rounds to pixel 309, outside
    // the row, while 309.75 + 0.5 = 310.25 rounds to 310, inside it.
    EXPECT_EQ (dynamic_cast<ProfileProductRow*> (foundAt (page, { second.getX() - 0.5f, second.getCentreY() })), nullptr);
    EXPECT_EQ (dynamic_cast<ProfileProductRow*> (foundAt (page, { second.getX() + 0.5f, second.getCentreY() })), secondOther);
    EXPECT_EQ (dynamic_cast<ProfileProductRow*> (foundAt (page, { second.getRight() + 4.0f, second.getCentreY() })), nullptr);
}

TEST (ProfileProducts, HoverLightsOnlyTheRowUnderTheMouse)
{
    ProfilePage page;
    page.setInfo ({}, {}, smallCatalog(), {}, {});
    page.layOutForWidth (1231);

    const auto rows = findComponents<ProfileProductRow> (page);
    ASSERT_EQ (rows.size(), 3u);
    // Draws each row afresh on every call, so the result follows the rows' state at that moment.
    const auto litRows = [&] {
        std::vector<bool> lit;
        for (auto* row : rows)
            lit.push_back (isLit (*row));
        return lit;
    };

    EXPECT_EQ (litRows(), std::vector<bool> ({ false, false, false }));
    // Called by hand, since no real pointer moves in the test. Only this row is told, and the
    // neighbours must stay unlit.
    rows[1]->mouseEnter (mouseAt (*rows[1], { 20.0f, 20.0f }));
    EXPECT_EQ (litRows(), std::vector<bool> ({ false, true, false }));
    rows[1]->mouseExit (mouseAt (*rows[1], { 20.0f, 20.0f }));
    EXPECT_EQ (litRows(), std::vector<bool> ({ false, false, false }));

    for (auto* row : rows)
        EXPECT_EQ (row->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (page.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (ProfileProducts, RowsAreMadeAnewOnlyWhenTheProductsChange)
{
    ProfilePage page;
    page.setVisible (true);
    juce::StringArray iconsMade;
    // Notes the id of each product the page asks an icon for, so that the end of the test can tell
    // whether any was asked for twice.
    page.onMakeIcon = [&] (const Catalog::Product& made) -> std::unique_ptr<juce::Drawable> {
        iconsMade.add (made.id);
        return std::make_unique<juce::DrawableRectangle>();
    };
    juce::Array<int> opened;
    page.onOpenProduct = [&] (int index) { opened.add (index); };

    page.setInfo ({}, {}, smallCatalog(), {}, {});
    page.layOutForWidth (1231);
    const auto first = findComponents<ProfileProductRow> (page);
    ASSERT_EQ (first.size(), 3u);
    // The mark lives in the component itself. Comparing addresses alone could mislead, because a
    // new row may be given the memory of a deleted one.
    for (auto* row : first)
        row->getProperties().set ("made before", true);

    // "two" installed: the same rows, and its row moves up into the first group.
    page.setInfo ({}, {}, smallCatalog(), { { "two", { true, false, "1.0.0" } } }, {});
    // The rows keep their catalog order in the component tree and only their bounds move. The page
    // lays itself out again here, without another call to layOutForWidth.
    EXPECT_EQ (findComponents<ProfileProductRow> (page), first);
    EXPECT_EQ (first[1]->getEntry().statusText, juce::String::fromUTF8 ("1.0.0 \xc2\xb7 up to date"));
    EXPECT_EQ (foundAt (page, page.getLayout().products.installedRows[0].getCentre()), first[1]);
    EXPECT_EQ (foundAt (page, page.getLayout().products.notInstalledRows[1].getCentre()), first[2]);

    // "two" is in both catalogs, but its index changes from 1 to 0. Its row must be new as well,
    // as the missing mark shows.
    page.setInfo ({}, {}, { product ("two"), product ("four") }, {}, {});
    const auto second = findComponents<ProfileProductRow> (page);
    ASSERT_EQ (second.size(), 2u);
    for (auto* row : second)
        EXPECT_FALSE (row->getProperties().contains ("made before")) << row->getEntry().productId;
    EXPECT_EQ (second[1]->getEntry().productId, "four");
    click (*second[1]);
    EXPECT_EQ (opened, juce::Array<int> ({ 1 })) << "a new row opens its own catalog index";

    // "two" appears once although two rows were made for it, so an icon outlives the row it was
    // first made for.
    EXPECT_EQ (iconsMade, juce::StringArray ({ "one", "two", "three", "four" })) << "one icon per product id, ever";
}

TEST (ProfileCreditsCard, PackButtonsShowOnceTheCreditsAreKnownAndBuyTheirPack)
{
    ProfilePage page;
    page.layOutForWidth (1231);
    juce::Array<int> bought;
    page.onBuyCredits = [&] (int credits) { bought.add (credits); };

    const std::vector<ProfilePage::CreditPack> packs { { 500, 4.99 }, { 2500, 19.99 } };
    page.setInfo ({ "Ada", "ada@example.com", "email", false }, {}, {}, {}, {});
    // Empty credits mean that the balance isn't known yet. The pack buttons are made all the same,
    // and stay hidden.
    page.setCredits ({}, packs, false);

    auto* small = button (page, ProfileRows::packLabel (500, 4.99));
    ASSERT_NE (small, nullptr);
    EXPECT_FALSE (shownOn (page, *small)) << "no packs before the credits are known";
    // Marks the button so that a rebuilt one would be noticed even at the same address.
    small->getProperties().set ("made before", true);

    page.setCredits ({ true, 2500.0, "pro", {}, 0 }, packs, false);
    ASSERT_EQ (button (page, ProfileRows::packLabel (500, 4.99)), small);
    EXPECT_TRUE (small->getProperties().contains ("made before")) << "the same packs keep their buttons";
    EXPECT_TRUE (shownOn (page, *small));
    EXPECT_FALSE (small->getBounds().isEmpty());

    // As with the form's link, the purchase callback runs only after the message loop has had a
    // turn.
    button (page, ProfileRows::packLabel (2500, 19.99))->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (bought, juce::Array<int> ({ 2500 }));

    // The button is still read afterwards, so signing out may hide the pack buttons but must not
    // delete them.
    page.setInfo ({}, {}, {}, {}, {});
    EXPECT_FALSE (shownOn (page, *small)) << "signed out, the credits card goes";
}

TEST (ProfileRendering, SignedOutSignedInAndTheCreditsCard)
{
    // Reads the catalog.json in the build folder's _hub, which has to exist before this test runs.
    const auto catalog = Catalog::load (juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("_hub/catalog.json").getFullPathName());
    ASSERT_TRUE (catalog.error.isEmpty()) << catalog.error;
    ASSERT_GT (catalog.products.size(), 10u);

    // Declared before the page so that it is destroyed after it, which also covers the early
    // return of a failed ASSERT.
    HubLookAndFeel lookAndFeel;
    ProfilePage page;
    page.setVisible (true);
    page.setLookAndFeel (&lookAndFeel);
    page.onMakeIcon = [] (const Catalog::Product& made) { return iconFor (made.mark); };

    // Five entries, the number the first tile must show below. Among them are one product under
    // its old name, the second true, and one whose version is unknown.
    InstalledMap installed;
    installed["corvale-one"] = { true, false, "1.4.2" };
    installed["penthal-hall"] = { true, false, "2.3.0" };
    installed["marlow"] = { true, true, "1.9.0" };
    installed["lumen-chords"] = { true, false, "" };
    installed["studio"] = { true, false, "1.9.0" };

    std::map<juce::String, ProductStatus> statuses;
    for (const auto& made : catalog.products)
        statuses[made.id] = statusFor (made, catalog.developer, nullptr, false, false);

    ProfileRows::ComputerFacts facts;
    facts.computerName = "studio-pc";
    facts.systemName = "Debian GNU/Linux 12 (bookworm)";
    facts.pluginFolder = "/usr/local/lib/vst3";
    facts.studioFolder = "/opt/vorn-audio";
    facts.studioEdition = "Elvarin Studio Lite";
    facts.developerCatalog = catalog.developer;
    facts.catalogVerified = catalog.verified;
    facts.catalogSource = catalog.source;
    facts.shopUrl = "http://127.0.0.1:8080/shop-sim";
    facts.shopSimulated = true;
    facts.lastChecked = juce::Time (2026, 11, 3, 14, 5);
    facts.hubVersion = "0.6.2";

    page.setInfo ({}, ProfileRows::computerRows (facts), catalog.products, installed, statuses);
    page.layOutForWidth (1231);
    EXPECT_EQ (page.getWidth(), 1231);
    // The page takes its height from its own layout; the caller chooses only the width.
    EXPECT_EQ (page.getHeight(), page.getLayout().height);
    ASSERT_EQ (findComponents<ProfileSummaryTiles> (page).size(), 1u);
    EXPECT_EQ (findComponents<ProfileSummaryTiles> (page)[0]->getTiles()[0].value, "5");
    writeShot (page, "profile-signed-out");

    page.setTesterFieldShown (true);
    page.setCreateMode (true);
    page.setMessage (false, "That email address doesn't look right: it needs an @ and a domain, like name@example.com", true);
    writeShot (page, "profile-create-account");

    page.setMessage (true, "Signing in...", false);
    page.setCreateMode (false);
    // Switching modes cleared the message, so it is set again for the picture.
    page.setMessage (true, "Signing in...", false);
    writeShot (page, "profile-busy");

    // Signed in with credits and three packs in a row, the mouse on a product.
    page.setInfo ({ "Ada Lovelace", "ada@example.com", "email", false }, ProfileRows::computerRows (facts), catalog.products,
                  installed, statuses);
    page.setCredits ({ true, 2500.0, "proai", {}, 0 }, { { 500, 4.99 }, { 2500, 19.99 }, { 10000, 69.99 } }, true);
    page.layOutForWidth (1231);
    // The bounds are read after the new layout, because signing in and the credits may have moved
    // the list.
    auto* hovered = dynamic_cast<ProfileProductRow*> (foundAt (page, page.getLayout().products.notInstalledRows[1].getCentre()));
    ASSERT_NE (hovered, nullptr);
    hovered->mouseEnter (mouseAt (*hovered, { 20.0f, 20.0f }));
    writeShot (page, "profile-signed-in");
    hovered->mouseExit (mouseAt (*hovered, { 20.0f, 20.0f }));

    // A test account on a narrow page: the packs stack.
    page.setInfo ({ "", "tester@example.com", "email", true }, ProfileRows::computerRows (facts), catalog.products,
                  installed, statuses);
    page.layOutForWidth (600);
    writeShot (page, "profile-signed-in-narrow");

    // Credits that aren't known but carry an error text, the case where the service didn't answer.
    page.setCredits ({ false, 0.0, {}, "Couldn't reach the VORN AI service", 0 }, { { 500, 4.99 } }, false);
    page.layOutForWidth (900);
    writeShot (page, "profile-credits-error");

    // Takes the look away while both objects are alive, so that the page never points at one that
    // has been destroyed.
    page.setLookAndFeel (nullptr);
}
}

TEST (ProfileComputerSection, AValueTooLongForItsRowKeepsBothEnds)
{
    ProfileComputerSection section;
    const juce::String deep = "/home/ann/projects/music/a-folder-with-a-long-name/another-one/.local/share/vorn-audio";
    // Rows without a choice to make carry an empty list of choices and -1 as the chosen one.
    section.setRows ({ { "Computer", "vm", {}, -1 }, { "Studio goes to", deep, {}, -1 } });
    ProfileLayout::ComputerParts parts;
    // Bounds set by hand, one rectangle per row in the same order. A width of 420 is enough for
    // "vm" but not for the long path.
    parts.rows = { { 0.0f, 28.0f, 420.0f, 30.0f }, { 0.0f, 58.0f, 420.0f, 30.0f } };
    section.setLayout (parts);

    EXPECT_EQ (section.shownValue (0), "vm");
    const auto shown = section.shownValue (1);
    // The value must differ from the full path and still have its start and its end, so the cut
    // falls in between.
    EXPECT_NE (shown, deep);
    EXPECT_TRUE (shown.startsWith ("/home/ann/") && shown.endsWith ("vorn-audio")) << shown;
}
