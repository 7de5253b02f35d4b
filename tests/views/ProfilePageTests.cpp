/*
 * Exercises the profile page from the form check up to the finished page. The static
 * checkSubmission is tried on plain values first; then a live page is driven through its fields,
 * buttons and callbacks, and the form and product list are read back. The helpers find children by
 * name or by button text, so those strings are part of what the tests rely on. Mode, message and
 * account info all change which fields show and what they hold, so the order of the set calls
 * matters within a test. The rendering test writes PNG files, which no assertion looks at.
 */
#include "views/ProfilePage.h"

#include "app/HubLookAndFeel.h"
#include "catalog/CatalogLoader.h"
#include "views/Icons.h"
#include "views/Palette.h"

#include <gtest/gtest.h>

namespace
{
using Action = ProfilePage::Submission::Action;

// Looks only at direct children of the page and returns null if no text editor has this name. Most
// callers use the result at once, so a renamed field stops the test there.
juce::TextEditor* field (juce::Component& page, const juce::String& name)
{
    for (auto* child : page.getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child); editor != nullptr && editor->getName() == name)
            return editor;
    return nullptr;
}

juce::TextButton* button (juce::Component& page, const juce::String& text)
{
    for (auto* child : page.getChildren())
        if (auto* found = dynamic_cast<juce::TextButton*> (child); found != nullptr && found->getButtonText() == text)
            return found;
    return nullptr;
}

// isVisible reads a component's own flag and not whether it is on screen, so this count works on a
// page that was never put in a window.
int visibleFields (juce::Component& page)
{
    int count = 0;
    for (const auto* name : { "name", "email", "password", "tester code" })
        count += field (page, name)->isVisible() ? 1 : 0;
    return count;
}

// Calls mouseDown on the component directly: no hit test picks a child and no message loop is
// needed, so the effect can be checked on the next line.
void click (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &component, &component, now, position, now, 1, false);
    component.mouseDown (event);
}

// Returns void because ASSERT_TRUE needs that. A failed assertion ends this helper only, and the
// calling test goes on.
void writeShot (juce::Component& component, const juce::String& name)
{
    const auto file = juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("view-shots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // FileOutputStream writes on from the end of an existing file, so a picture left by an earlier
    // run has to go first.
    file.deleteFile();
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    // Snapshot pixels that are transparent show this colour in the picture.
    g.fillAll (Palette::canvas);
    g.drawImageAt (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), 0, 0);
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// The order matters: a product's place here (one = 0, two = 1, three = 2) is the index that
// onOpenProduct reports.
Catalog::Contents smallCatalog()
{
    Catalog::Contents catalog;
    for (const auto* id : { "one", "two", "three" })
    {
        Catalog::Product product;
        product.id = id;
        product.name = juce::String ("Product ") + id;
        product.family = "Family";
        product.version = "1.0.0";
        catalog.products.push_back (product);
    }
    return catalog;
}

struct SubmitCase
{
    bool create;
    bool testerShown;
    const char* email;
    // A juce::String rather than a char pointer, because one row needs its bytes read as UTF-8.
    juce::String password;
    Action action;
    // Empty in the rows where the form may be sent. Each row with Action::none has a message here.
    const char* error;
};

TEST (ProfileForm, ChecksTheFormBeforeSendingAnything)
{
    const auto badAddress = "That email address doesn't look right: it needs an @ and a domain, like name@example.com";
    const SubmitCase cases[] = {
        { false, false, "", "secret", Action::none, "Type your email address" },
        { false, false, "   ", "secret", Action::none, "Type your email address" },
        { false, false, "ada.example.com", "secret", Action::none, badAddress },
        { false, false, "ada@example", "secret", Action::none, badAddress },
        { false, false, "ada.lovelace@example", "secret", Action::none, badAddress },  // the dot only before the @
        { false, false, "ada@example.com", "", Action::none, "Type your password" },
        { false, false, " ada@example.com ", "7chars!", Action::signIn, "" },           // short is fine for signing in
        { true, false, "ada@example.com", "7chars!", Action::none, "Use at least 8 characters for the password" },
        { true, false, "ada@example.com", "8 chars!", Action::signUp, "" },
        { true, false, "ada@example.com", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9")), Action::none,
          "Use at least 8 characters for the password" },                               // 14 bytes, but 7 characters
    };

    for (const auto& c : cases)
    {
        // Name and tester code are the same in each row, so only the mode, the address and the
        // password decide the result.
        const auto result = ProfilePage::checkSubmission (c.create, c.testerShown, " Ada ", c.email, c.password, " T-1 ");
        EXPECT_EQ (result.action, c.action) << c.email << " / " << c.password;
        EXPECT_EQ (result.error, juce::String (c.error)) << c.email << " / " << c.password;
    }

    // Name and address lose the spaces around them, but the password keeps its own, since a space
    // can be part of it.
    const auto signUp = ProfilePage::checkSubmission (true, false, " Ada ", " ada@example.com ", " pass word ", " T-1 ");
    EXPECT_EQ (signUp.name, "Ada");
    EXPECT_EQ (signUp.email, "ada@example.com");
    EXPECT_EQ (signUp.password, " pass word ") << "the password goes as typed";
    EXPECT_EQ (signUp.testerCode, "") << "no tester code without its field";
    // The password has exactly 8 characters, the shortest length accepted for a new account. With
    // the tester field shown, the code is passed on and trimmed.
    EXPECT_EQ (ProfilePage::checkSubmission (true, true, "", "a@b.c", "12345678", " T-1 ").testerCode, "T-1");
}

TEST (ProfileForm, FieldsFollowTheModeAndTheTestShop)
{
    ProfilePage page;
    page.layOutForWidth (1231);

    // Hidden fields remain children of the page, so all four are found even in sign-in mode. The
    // ASSERT also protects the lookups below, which use the pointer unchecked.
    for (const auto* name : { "name", "email", "password", "tester code" })
        ASSERT_NE (field (page, name), nullptr) << name;

    // The count follows the state: 2 fields to sign in, 3 to create an account, 4 with the tester
    // code as well, and 0 once an account is set.
    EXPECT_EQ (visibleFields (page), 2);
    EXPECT_TRUE (button (page, "SIGN IN")->isVisible());
    EXPECT_FALSE (button (page, "CREATE ACCOUNT")->isVisible());
    EXPECT_FALSE (button (page, "SIGN OUT")->isVisible());

    // triggerClick only posts the click. The page changes mode when the message loop runs, so the
    // checks have to wait for it.
    button (page, "New here? Create one")->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (page.isCreateMode());
    EXPECT_EQ (visibleFields (page), 3);
    EXPECT_TRUE (button (page, "CREATE ACCOUNT")->isVisible());
    EXPECT_NE (button (page, "I have an account"), nullptr);

    page.setTesterFieldShown (true);
    EXPECT_EQ (visibleFields (page), 4);
    EXPECT_TRUE (field (page, "tester code")->getBounds().getY() > field (page, "password")->getBounds().getY());

    // The message is set before the mode changes so that there is something to clear.
    page.setMessage (false, "Type your password", true);
    page.setCreateMode (false);
    EXPECT_EQ (visibleFields (page), 2) << "the tester field belongs to the create form only";
    EXPECT_TRUE (page.getMessage().isEmpty()) << "switching modes clears the message";

    // Filling in the account is what turns the form into the signed-in view.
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
    page.onSignIn = [&] (const juce::String& email, const juce::String& password) { signIns.add (email + "|" + password); };
    page.onSignUp = [&] (const juce::String& name, const juce::String& email, const juce::String& password, const juce::String& code)
    { signUps.add (name + "|" + email + "|" + password + "|" + code); };

    field (page, "email")->setText (" ada@example.com ");
    field (page, "password")->setText ("short");
    // The callback is called directly, so the submission is complete when it returns and no
    // message loop has to run.
    field (page, "password")->onReturnKey();
    ASSERT_EQ (signIns.size(), 1);
    EXPECT_EQ (signIns[0], "ada@example.com|short");

    // The arguments are busy, text and error. Busy disables the button and also blocks the Return
    // key, which doesn't go through the button.
    page.setMessage (true, "Signing in...", false);
    EXPECT_FALSE (button (page, "SIGN IN")->isEnabled());
    field (page, "email")->onReturnKey();
    EXPECT_EQ (signIns.size(), 1) << "nothing is sent while busy";

    page.setMessage (false, "Wrong password", true);
    EXPECT_TRUE (button (page, "SIGN IN")->isEnabled());
    EXPECT_EQ (field (page, "password")->getText(), "short") << "an error keeps the password for another try";

    // Address and password stay in their fields when the mode changes. "short" has 5 characters:
    // enough for signing in above, but refused here, where 8 are needed.
    page.setCreateMode (true);
    field (page, "name")->setText ("Ada");
    field (page, "name")->onReturnKey();
    EXPECT_TRUE (signUps.isEmpty());
    EXPECT_TRUE (page.isMessageError());
    EXPECT_EQ (page.getMessage(), "Use at least 8 characters for the password");

    field (page, "password")->setText ("long enough");
    field (page, "password")->onReturnKey();
    ASSERT_EQ (signUps.size(), 1);
    // The last part is empty because the tester field isn't shown.
    EXPECT_EQ (signUps[0], "Ada|ada@example.com|long enough|");

    // Neither busy nor an error: the page takes this as success.
    page.setMessage (false, "", false);
    EXPECT_TRUE (field (page, "password")->isEmpty()) << "a success empties the password";
}

TEST (ProfileProducts, RowsOpenTheirProductAndGapsDoNothing)
{
    ProfilePage page;
    const auto catalog = smallCatalog();
    // Only "three" is installed, so the installed list holds index 2 and the other list holds
    // indices 0 and 1, in catalog order.
    page.setInfo ({}, {}, catalog, { { "three", { true, false, "1.0.0" } } }, {});
    page.layOutForWidth (1231);

    juce::Array<int> opened;
    page.onOpenProduct = [&] (int index) { opened.add (index); };

    const auto& layout = page.getLayout();
    ASSERT_EQ (layout.installedRows.size(), 1u);
    ASSERT_EQ (layout.notInstalledRows.size(), 2u);

    click (page, layout.installedRows[0].getCentre());
    // The second row that isn't installed is "two", index 1. Together with the click before, that
    // gives 2, 1.
    click (page, layout.notInstalledRows[1].getCentre());
    const auto gap = juce::Point<float> (layout.notInstalledRows[0].getRight() + 4.0f, layout.notInstalledRows[0].getCentreY());
    click (page, gap);
    // A popup-menu click on a real row. If it counted, a third entry, 0, would follow in the list.
    click (page, layout.notInstalledRows[0].getCentre(), juce::ModifierKeys (juce::ModifierKeys::popupMenuClickModifier));

    EXPECT_EQ (opened, juce::Array<int> ({ 2, 1 })) << "installed first, then the rest; each by its catalog index";
    EXPECT_EQ (page.entryAt (gap), -1);
}

TEST (ProfileRendering, SignedOutPageWithTheDemoCatalog)
{
    const auto catalog = Catalog::load (juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("_hub/catalog.json").getFullPathName());
    ASSERT_TRUE (catalog.error.isEmpty()) << catalog.error;
    ASSERT_GT (catalog.products.size(), 10u);

    HubLookAndFeel lookAndFeel;
    ProfilePage page;
    page.setLookAndFeel (&lookAndFeel);
    page.onMakeIcon = [] (const Catalog::Product& product) { return iconFor (product.mark); };

    // The first tile must count all five entries, including the one with an empty version.
    InstalledMap installed;
    installed["corvale-one"] = { true, false, "1.4.2" };
    installed["penthal-hall"] = { true, false, "2.3.0" };
    installed["marlow"] = { true, true, "1.9.0" };
    installed["lumen-chords"] = { true, false, "" };
    installed["studio"] = { true, false, "1.9.0" };

    std::map<juce::String, ProductStatus> statuses;
    for (const auto& product : catalog.products)
        statuses[product.id] = statusFor (product, catalog.developer, nullptr, false, false);

    // The facts are written by hand instead of being read from the computer running the test, so
    // the page doesn't depend on that computer.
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
    // juce::Time counts months from 0, so 11 is December.
    facts.lastChecked = juce::Time (2026, 11, 3, 14, 5);
    facts.hubVersion = "0.6.2";

    page.setInfo ({}, ProfileRows::computerRows (facts), catalog, installed, statuses);
    page.layOutForWidth (1231);
    EXPECT_EQ (page.getWidth(), 1231);
    // The page sets its own height from its layout; the caller gives only a width.
    EXPECT_EQ (page.getHeight(), page.getLayout().height);
    EXPECT_EQ (page.getTiles()[0].value, "5");
    writeShot (page, "profile-signed-out");

    page.setTesterFieldShown (true);
    page.setCreateMode (true);
    // Set after the mode, because a change of mode clears the message.
    page.setMessage (false, "That email address doesn't look right: it needs an @ and a domain, like name@example.com", true);
    writeShot (page, "profile-create-account");

    page.setMessage (true, "Signing in...", false);
    page.setCreateMode (false);
    // Needed again: the mode change just before cleared the busy message.
    page.setMessage (true, "Signing in...", false);
    writeShot (page, "profile-busy");

    // JUCE requires that no component still uses a look-and-feel when that object is destroyed.
    page.setLookAndFeel (nullptr);
}
}
