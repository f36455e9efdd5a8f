#include "JEX_Image_Loader.h"

#include "JEX_Global.h"
#include "JEX_Resources.h"

namespace
{
JEX_Global<JEX_Image_Loader>* gLoader = nullptr;
}

bool JEX_Image_Loader::exists()
{
    return gLoader != nullptr;
}

juce::Image* JEX_Image_Loader::LoadImage(juce::String name)
{
    if (name.isEmpty())
        return nullptr;
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (auto it = loader.mPictures.find(name); it != loader.mPictures.end())
        return it->second.get();
    juce::File file;
    if (!GetImageFile(name, file))
        return nullptr;
    const juce::Image decoded = juce::ImageFileFormat::loadFrom(file);
    if (!decoded.isValid())
        return nullptr;
    auto picture =
        std::make_unique<juce::Image>(juce::Image::ARGB, decoded.getWidth(), decoded.getHeight(), true);
    {
        juce::Graphics g(*picture);
        g.drawImageAt(decoded, 0, 0);
    }
    juce::Image* raw = picture.get();
    loader.mPictures[name] = std::move(picture);
    return raw;
}

bool JEX_Image_Loader::LoadImageLater(juce::String name)
{
    if (name.isEmpty())
        return false;
    if (gLoader != nullptr && JEX_Global<JEX_Image_Loader>::get(gLoader).mPictures.count(name) != 0)
        return true;
    juce::File file;
    return GetImageFile(name, file);
}

bool JEX_Image_Loader::GetImageFile(juce::String name, juce::File& out)
{
    juce::File file;
    if (JEX_Resources::resolveInside(JEX_Resources::getImagesFolder(), name, file) && file.existsAsFile())
    {
        out = file;
        return true;
    }
    if (JEX_Resources::resolveInside(JEX_Resources::getResourceFolder(), name, file) && file.existsAsFile())
    {
        out = file;
        return true;
    }
    return false;
}

void JEX_Image_Loader::AddImage(juce::String name, juce::Image* picture)
{
    std::unique_ptr<juce::Image> owned(picture);
    if (!owned)
        return;
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (loader.mPictures.count(name) == 0)
        loader.mPictures[name] = std::move(owned);
}
