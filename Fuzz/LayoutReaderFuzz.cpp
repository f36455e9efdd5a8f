// Feeds arbitrary bytes to the editor framework's layout reader (the expat parser and the tree it builds)
// three ways: as a root layout, as a file included by another layout, and as a taper file; then as a
// numbered-file pattern, whose expansion must equal the C library's for every pattern it accepts. Every
// built-in view type is registered, plus a container of our own so that views nest.
#include "JEX_Base.h"
#include "JEX_Context.h"
#include "JEX_NumberedFiles.h"
#include "JEX_Resources.h"
#include "JEX_Taper_Delegate.h"
#include "JEX_Utils.h"
#include "JEX_XML.h"
#include "JEX_XML_ObjectList.h"
#include "NullContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
/** A container that owns its nested views. */
class FuzzView final : public JEX_Base_Template<juce::Component>
{
  public:
    static constexpr const char* cViewType = "FuzzView";
    ~FuzzView() override { JEX_Utils::deleteSubtree(this); }
    const char* getViewType() { return cViewType; }
    void init(juce::String&) {}
};

/** Answers the channel formats chosen by the input; everything else does nothing. */
class FuzzContext final : public JEXTest::NullContext
{
  public:
    bool getStemFormats(JEX_EStemFormat* input, JEX_EStemFormat* output) override
    {
        *input = mInput;
        *output = mOutput;
        return true;
    }

    JEX_EStemFormat mInput = eStemFormat_None;
    JEX_EStemFormat mOutput = eStemFormat_None;
};

juce::File gRoot;

/** A bundle-like tree in a temporary folder, made once per process and removed at exit. */
juce::File Resources()
{
    static const juce::File root = []
    {
        const juce::File r = juce::File::createTempFile("jex_fuzz");
        r.getChildFile("Contents/Resources").createDirectory();
        r.getChildFile("Contents/Resources/main.xml")
            .replaceWithText(
                "<root><include src=\"fuzz.xml\"/><view type=\"FuzzView\" id=\"after\"/></root>");
        r.getChildFile("Contents/Resources/taper.xml")
            .replaceWithText("<v><taper_delegate id=\"slider\" src=\"fuzz.xml\"/></v>");
        JEX_Resources::setModuleFileForTests(r.getChildFile("Contents/x86_64-linux/Fuzz.so"));
        gRoot = r;
        std::atexit([] { gRoot.deleteRecursively(); });
        return r;
    }();
    return root.getChildFile("Contents/Resources");
}

void ReadLayout(const char* file, JEX_EStemFormat format)
{
    FuzzContext context;
    context.mInput = format;
    context.mOutput = format;
    FuzzView root;
    JEX_XML::readFromXML(&root, file, &context, true);
}

void CheckPattern(const juce::String& src)
{
    const JEX_NumberedFiles pattern(src);
    for (int n : {0, 7, 2046, -3})
    {
        const juce::String ours = pattern.expand(n);
        if (!pattern.isPattern())
        {
            if (ours != src)
                std::abort();
            continue;
        }
        // Accepted patterns hold exactly one integer conversion and no other "%": safe for snprintf.
        char expected[512];
        const std::string format = src.toStdString();
        if (format.size() < 400)
        {
            std::snprintf(expected, sizeof expected, format.c_str(), n);
            if (ours != juce::String::fromUTF8(expected))
                std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    // JUCE's GUI layer is started anew every few hundred inputs, which also empties the reader's caches.
    static juce::ScopedJuceInitialiser_GUI* juceGui = nullptr;
    static int run = 0;
    if (run % 500 == 0)
    {
        delete juceGui;
        juceGui = new juce::ScopedJuceInitialiser_GUI;
    }
    const juce::File resources = Resources();
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<FuzzView>);
    // A name of its own for every input: the reader caches taper files by name.
    const juce::String name = "fuzz" + juce::String(run++) + ".xml";
    resources.getChildFile("fuzz.xml").replaceWithData(data, size);
    resources.getChildFile(name).replaceWithData(data, size);
    resources.getChildFile("main.xml")
        .replaceWithText("<root><include src=\"" + name +
                         "\"/><view type=\"FuzzView\" id=\"after\"/></root>");
    const auto format = static_cast<JEX_EStemFormat>(size > 0 ? data[0] % 4 : 0);

    ReadLayout("fuzz.xml", format);
    ReadLayout("main.xml", format);

    if (auto element = JEX_XML::parse("<v><taper_delegate id=\"slider\" src=\"" + name + "\"/></v>"))
    {
        JEX_Taper_Delegate taper;
        taper.readAttributes(element.get(), "slider");
        for (double v : {-1.0, 0.0, 0.5, 1.0, 1e9})
        {
            taper.taperValue(v);
            taper.reverseTaperValue(v);
        }
    }

    // Names reach the expander from parsed layouts, which hold valid UTF-8 only.
    const auto* text = reinterpret_cast<const char*>(data);
    if (juce::CharPointer_UTF8::isValidString(text, static_cast<int>(size)))
        CheckPattern(juce::String::fromUTF8(text, static_cast<int>(size)));
    resources.getChildFile(name).deleteFile();
    return 0;
}
