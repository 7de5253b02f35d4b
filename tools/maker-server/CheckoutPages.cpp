/*
 * Builds the checkout's HTML as strings and keeps no state. orderPage and resultPage escape the
 * texts they are given, set them into body markup and hand that to page, which wraps it in the
 * shared document shell. page escapes its title but inserts the body as it stands, so whoever
 * builds a body has to escape each text in it first.
 */
#include "CheckoutPages.h"

namespace
{
juce::String page (const juce::String& title, const juce::String& body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>"
         + CheckoutPages::escape (title) + " - VORN AUDIO test shop</title>\n"
         + "<style>body{font-family:sans-serif;max-width:32em;margin:4em auto;padding:0 1em;color:#1d1d1f}"
           "button{font-size:1em;padding:.6em 1.6em;margin-right:.6em}form{display:inline}</style>\n"
           "</head>\n<body>\n"
         + body + "</body>\n</html>\n";
}
}

namespace CheckoutPages
{
juce::String orderPage (const juce::String& actionBase, const juce::String& checkoutKey, const juce::String& productName,
                        double price)
{
    // A form posts just its own fields, so both forms carry this one.
    const auto keyField = "<input type=\"hidden\" name=\"key\" value=\"" + escape (checkoutKey) + "\">";
    return page ("Checkout",
                 "<h1>" + escape (productName) + "</h1>\n"
                     + "<p>Price: <strong>" + escape (formatPrice (price)) + "</strong></p>\n"
                     + "<p>This is the test shop: nothing is charged.</p>\n"
                     + "<form method=\"post\" action=\"" + escape (actionBase + "/pay") + "\">" + keyField
                     + "<button type=\"submit\">Pay</button></form>\n"
                     + "<form method=\"post\" action=\"" + escape (actionBase + "/cancel") + "\">" + keyField
                     + "<button type=\"submit\">Cancel</button></form>\n");
}

juce::String resultPage (const juce::String& title, const juce::String& text)
{
    return page (title, "<h1>" + escape (title) + "</h1>\n<p>" + escape (text) + "</p>\n");
}

juce::String formatPrice (double price)
{
    // Rounding to whole cents first keeps binary fractions out of the text: 24.99 becomes 2499,
    // then "$24" and ".99".
    const auto cents = juce::roundToInt (price * 100.0);
    // The padding keeps small remainders readable: 4905 cents give "$49.05", not "$49.5".
    return "$" + juce::String (cents / 100) + (cents % 100 == 0 ? juce::String() : "." + juce::String (cents % 100).paddedLeft ('0', 2));
}

juce::String escape (const juce::String& text)
{
    // The ampersand has to go first: replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;").replace ("'", "&#39;");
}
}
