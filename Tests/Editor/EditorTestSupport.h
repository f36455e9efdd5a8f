#pragma once
/** Fixtures of the editor framework tests: a resource tree laid out like a bundle, a recording context, test
    controls and pictures painted in code. */
#include "JEX_Base.h"
#include "JEX_Context.h"
#include "JEX_Resources.h"
#include "JEX_XML_ObjectList.h"
#include "JEX_Tab_Manager.h"
#include "JEX_Utils.h"
#include "NullContext.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace JEXTest
{

/** A bundle-like tree in a temporary folder: Contents/x86_64-linux/Test.so (never written) and
    Contents/Resources. Lookups start from it while it exists. */
class ResourceTree
{
  public:
    ResourceTree()
        : mRoot(juce::File::createTempFile("jex_resources")),
          mResources(mRoot.getChildFile("Contents/Resources"))
    {
        mResources.createDirectory();
        mRoot.getChildFile("Contents/x86_64-linux").createDirectory();
        JEX_Resources::setModuleFileForTests(mRoot.getChildFile("Contents/x86_64-linux/Test.so"));
    }
    ~ResourceTree()
    {
        JEX_Resources::setModuleFileForTests(juce::File());
        mRoot.deleteRecursively();
    }

    juce::File Resources() const { return mResources; }
    /** Writes a text file below Resources (folders made as needed). */
    void Write(const juce::String& name, const juce::String& text) const
    {
        const juce::File file = mResources.getChildFile(name);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithText(text));
    }
    /** Writes bytes below Resources (folders made as needed); no bytes make an empty file. */
    void WriteBytes(const juce::String& name, const std::string& bytes) const
    {
        const juce::File file = mResources.getChildFile(name);
        file.getParentDirectory().createDirectory();
        // JUCE deletes a file it is asked to replace with no bytes.
        ASSERT_TRUE(bytes.empty() ? file.deleteFile() && file.create().wasOk()
                                  : file.replaceWithData(bytes.data(), bytes.size()));
    }
    /** The text with "<resources>" replaced by the resource folder's path. */
    std::string InResources(std::string text) const
    {
        const std::string token = "<resources>";
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token))
            text.replace(at, token.size(), mResources.getFullPathName().toStdString());
        return text;
    }
    /** Writes a picture as a PNG below Resources. */
    void WritePng(const juce::String& name, const juce::Image& image) const
    {
        const juce::File file = mResources.getChildFile(name);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE(png.writeImageToStream(image, out));
    }
    /** A solid picture. */
    static juce::Image Solid(int width, int height, juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), colour);
        return image;
    }

  private:
    juce::File mRoot;
    juce::File mResources;
};

/** A black PNG, greyscale at one bit a pixel: one of 8192 x 8192 is a file of some kilobytes that decodes to
    256 MiB of pixels. */
std::string BlackPng(unsigned width, unsigned height);

/** JUCE's GUI layer for the test's duration, and a resource tree. */
class EditorTest : public ::testing::Test
{
  protected:
    juce::ScopedJuceInitialiser_GUI mJuce;
    ResourceTree mTree;
};

/** A context that records what controls ask of it and answers the channel formats it is given. */
class RecordingContext : public NullContext
{
  public:
    void touchComponent(juce::Component* c, const juce::MouseEvent&) override
    {
        mCalls.push_back("touch " + Name(c));
    }
    void releaseComponent(juce::Component* c, const juce::MouseEvent&) override
    {
        mCalls.push_back("release " + Name(c));
    }
    bool setDefaultValue(juce::Component* c) override
    {
        mCalls.push_back("default " + Name(c));
        return mDefaultAnswer;
    }
    bool handleParameterMouseDown(juce::Component*, const juce::MouseEvent&) override { return mHostTakes; }
    void setNormalizeValue(const juce::String& id, double v) override
    {
        mCalls.push_back("set " + id.toStdString() + " " + std::to_string(v));
    }
    bool setIntValue(const juce::String& id, int v) override
    {
        mCalls.push_back("int " + id.toStdString() + " " + std::to_string(v));
        return mIntParameter;
    }
    bool setBoolValue(const juce::String& id, bool v) override
    {
        mCalls.push_back("bool " + id.toStdString() + " " + std::to_string(v));
        return !mIntParameter;
    }
    bool setDoubleValue(const juce::String& id, double v) override
    {
        mCalls.push_back("double " + id.toStdString() + " " + std::to_string(v));
        return true;
    }
    bool getIntValue(const juce::String&, int& value) override
    {
        value = 0;
        return mIntParameter;
    }
    void registerViewForParameterUpdates(juce::Component* c, const juce::String& id) override
    {
        mCalls.push_back("bind " + Name(c) + " " + id.toStdString());
    }
    bool getStemFormats(JEX_EStemFormat* input, JEX_EStemFormat* output) override
    {
        if (!mHasFormats)
            return false;
        *input = mInput;
        *output = mOutput;
        return true;
    }

    void labelTextChanged(juce::Label* label) override
    {
        mCalls.push_back("text " + label->getText().toStdString());
    }
    bool dynamicResize(int width, int height) override
    {
        mCalls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
        return mResizeAnswer;
    }
    void touchParameter(const juce::String& id) override { mCalls.push_back("touchP " + id.toStdString()); }
    void releaseParameter(const juce::String& id) override
    {
        mCalls.push_back("releaseP " + id.toStdString());
    }
    void getNormalizeValue(const juce::String&, double& value) override { value = mNormalized; }
    bool incValue(const juce::String& id) override
    {
        mCalls.push_back("inc " + id.toStdString());
        return true;
    }
    bool decValue(const juce::String& id) override
    {
        mCalls.push_back("dec " + id.toStdString());
        return true;
    }
    /** The tab manager of the component set as mTabRoot, made on first request. */
    JEX_Tab_Manager* getTabManager() override
    {
        if (!mTabs && mTabRoot != nullptr)
            mTabs = std::make_unique<JEX_Tab_Manager>(mTabRoot);
        return mTabs.get();
    }

    static std::string Name(juce::Component* c) { return c ? c->getName().toStdString() : "-"; }

    std::vector<std::string> mCalls;
    bool mHasFormats = true;
    JEX_EStemFormat mInput = eStemFormat_None;
    JEX_EStemFormat mOutput = eStemFormat_None;
    bool mDefaultAnswer = true;
    bool mHostTakes = false;
    bool mIntParameter = false;
    bool mResizeAnswer = true;
    double mNormalized = 0.0;
    juce::Component* mTabRoot = nullptr;
    std::unique_ptr<JEX_Tab_Manager> mTabs;
};

/** What the test controls saw, in order ("post <name>", "read <name>"). */
inline std::vector<std::string>& ControlLog()
{
    static std::vector<std::string> sLog;
    return sLog;
}

/** A plain control: records its reading and postCreate. */
class TestControl : public JEX_Base_Template<juce::Component>
{
  public:
    static constexpr const char* cViewType = "TestControl";
    /** Owns its children, as the framework's container views do. */
    ~TestControl() override { JEX_Utils::deleteSubtree(this); }
    virtual const char* getViewType() { return cViewType; }
    virtual void init(juce::String& version) { mVersion = version; }
    void readAttributes(juce::XmlElement*) override
    {
        ControlLog().push_back("read " + getName().toStdString());
    }
    void postCreate() override { ControlLog().push_back("post " + getName().toStdString()); }

    juce::String mVersion;
};

/** A second class registered under the same view type: must never be created. */
class ShadowControl final : public TestControl
{
  public:
    void init(juce::String& version) override
    {
        TestControl::init(version);
        ControlLog().push_back("shadow");
    }
};

/** Takes a pointer to a sibling named in its "grab" attribute in postCreate, and uses it when asked. */
class GrabberControl final : public TestControl
{
  public:
    static constexpr const char* cViewType = "Grabber";
    const char* getViewType() override { return cViewType; }
    void readAttributes(juce::XmlElement* e) override { mTarget = e->getStringAttribute("grab"); }
    void postCreate() override
    {
        TestControl::postCreate();
        if (getParentComponent() == nullptr)
            return;
        for (auto* sibling : getParentComponent()->getChildren())
            if (sibling->getName() == mTarget)
                mGrabbed = sibling;
    }
    /** Reads the grabbed control (ASan catches a dangling pointer). */
    std::string GrabbedName() const { return mGrabbed ? mGrabbed->getName().toStdString() : "none"; }

    juce::String mTarget;
    juce::Component* mGrabbed = nullptr;
};

/** Registers the test types once per process (the registry keeps them until the process ends). */
inline void RegisterTestTypes()
{
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<TestControl>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<GrabberControl>);
}

} // namespace JEXTest
