/*
 * Reads an image's placement and file name from layout XML and paints the picture, which it gets
 * through the loader. readAttributes finds the element, records its source with the layout file
 * and decode account current at that moment, and loads the picture at once. getImage tries again
 * to load a missing picture on each call, and setImageName drops the picture so that the next
 * getImage loads the new name.
 */
#include "JEX_Image.h"

#include "JEX_Image_Loader.h"
#include "JEX_Image_Utils.h"
#include "JEX_Xml.h"
#include "StCurrentFile.h"

void JEX_Image_Loc::readAttributes(juce::XmlElement* e)
{
    x = JEX_Xml::getInt(e, "x");
    y = JEX_Xml::getInt(e, "y");
    width = JEX_Xml::getInt(e, "width");
    height = JEX_Xml::getInt(e, "height");
    stretch = JEX_Xml::getBool(e, "stretch");
}

void JEX_Image_Loc::paintAtLoc(juce::Graphics& g, juce::Component* c, juce::Image* image) const
{
    if (image == nullptr)
        return;
    if (!stretch)
    {
        g.drawImageAt(*image, x, y);
        return;
    }
    // Example: with x 10 and width 0 in a component 200 wide, w is 190; without a component the 0
    // is kept.
    const int w = width != 0 || c == nullptr ? width : c->getWidth() - x;
    const int h = height != 0 || c == nullptr ? height : c->getHeight() - y;
    JEX_Image_Utils::drawImage9PartStretch(g, image, x, y, w, h);
}

juce::XmlElement* JEX_Image::findImageElement(juce::XmlElement* e, const char* imageID)
{
    if (e == nullptr)
        return nullptr;
    if (JEX_Xml::isNamed(e, "image"))
        return e;
    if (imageID == nullptr)
        return nullptr;
    const juce::String wanted = juce::String::fromUTF8(imageID);
    for (auto* child : e->getChildIterator())
    {
        const juce::String childID = JEX_Xml::getString(child, "id");
        // A child with no id never matches, even when the id asked for is empty.
        if (JEX_Xml::isNamed(child, "image") && childID.isNotEmpty() && childID == wanted)
            return child;
    }
    return nullptr;
}

void JEX_Image::readAttributes(juce::XmlElement* e, const char* imageID)
{
    juce::XmlElement* element = findImageElement(e, imageID);
    if (element == nullptr)
        return;
    // The id asked for wins; the element's own id is used only when none was asked for.
    id = imageID != nullptr ? juce::String::fromUTF8(imageID) : JEX_Xml::getString(element, "id");
    src = JEX_Xml::getString(element, "src");
    namedBy = StCurrentFile::innermost();
    // The held account is replaced only when one is current, so a later read keeps the earlier
    // account.
    if (auto current = JEX_Decode_Account::current())
        account = std::move(current);
    picture = JEX_Image_Loader::LoadImage(src, namedBy, account.get());
    JEX_Image_Loc::readAttributes(element);
}

juce::Image* JEX_Image::getImage()
{
    if (picture == nullptr)
        picture = JEX_Image_Loader::LoadImage(src, namedBy, account.get());
    return picture;
}

void JEX_Image::setImageName(const juce::String& name)
{
    src = name;
    namedBy = StCurrentFile::innermost();
    if (auto current = JEX_Decode_Account::current())
        account = std::move(current);
    picture = nullptr;
}

void JEX_Image::paint(juce::Graphics& g, juce::Component* c)
{
    juce::Image* image = getImage();
    if (image == nullptr)
        return;
    if (stretch && c != nullptr)
        JEX_Image_Utils::drawImage9PartStretch(g, image, x, y, c->getWidth() - 2 * x, c->getHeight() - 2 * y);
    else
        g.drawImageAt(*image, x, y);
}
