#include "commandport/Screenshot.h"

namespace Screenshot
{
juce::String fileName (const juce::String& name, int counter)
{
    auto base = juce::File::createLegalFileName (name.trim());
    if (base.isEmpty())
        base = "hub";
    return base + "-" + juce::String (counter).paddedLeft ('0', 3) + ".png";
}

juce::File dialogFileFor (const juce::File& mainPicture)
{
    return mainPicture.getSiblingFile (mainPicture.getFileNameWithoutExtension() + "-dialog.png");
}

juce::Rectangle<int> write (juce::Component& component, const juce::File& file, juce::String& error)
{
    // In the window's physical pixels, as the screen shows it: the display's scale holds
    // the desktop's and the one set for the whole program.
    auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (component.getScreenBounds()))
        scale = (float) display->scale;
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);

    // Only a picture is replaced: a folder of that name stays, with everything in it.
    if (file.isDirectory() || (file.exists() && ! file.deleteFile()))
    {
        error = "error: couldn't write " + file.getFullPathName();
        return {};
    }
    juce::FileOutputStream stream (file, 16384);
    juce::PNGImageFormat png;
    if (! image.isValid() || ! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        error = "error: couldn't write " + file.getFullPathName();
        return {};
    }
    return image.getBounds();
}
}
