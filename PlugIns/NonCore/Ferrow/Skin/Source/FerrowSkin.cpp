// ferrowskin: paints the pictures a bundle's editor layouts reference, in the family look, at build time.
//
//   ferrowskin --resources DIR --fonts DIR --out DIR LAYOUT...
//
// Reads each root LAYOUT (a name below the resources folder) with its includes and writes every image it
// references as PNG below --out, at the size its bounds give. Needs no display; the same layouts always give
// the same bytes. Fails (exit 1, a message naming the layout and control) on an image with no painter, an
// image referenced at two sizes, or a missing or malformed layout.
#include "Skin_FamilyLook.h"

#include <cstdio>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: ferrowskin --resources DIR --fonts DIR --out DIR LAYOUT...\n");
    return 2;
}

int Run(int argc, char** argv)
{
    juce::String resources, fonts, out;
    juce::StringArray layouts;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        if ((arg == "--resources" || arg == "--fonts" || arg == "--out") && i + 1 < argc)
            (arg == "--resources" ? resources : arg == "--fonts" ? fonts : out) = argv[++i];
        else if (arg.startsWith("--"))
            return Usage();
        else
            layouts.add(arg);
    }
    if (resources.isEmpty() || fonts.isEmpty() || out.isEmpty() || layouts.isEmpty())
        return Usage();
    const juce::File cwd = juce::File::getCurrentWorkingDirectory();
    using namespace Ferrow::Skin;
    Plan plan;
    juce::String error;
    Fonts typefaces;
    if (!ReadPlan(cwd.getChildFile(resources), layouts, plan, error) ||
        !LoadFonts(cwd.getChildFile(fonts), typefaces, error))
    {
        std::fprintf(stderr, "ferrowskin: %s\n", error.toRawUTF8());
        return 1;
    }
    const juce::File folder = cwd.getChildFile(out);
    for (const Job& job : plan.jobs)
        if (!WritePng(folder.getChildFile(job.file), Paint(job, typefaces)))
        {
            std::fprintf(stderr, "ferrowskin: cannot write %s\n",
                         folder.getChildFile(job.file).getFullPathName().toRawUTF8());
            return 1;
        }
    std::printf("ferrowskin: %d pictures for %s\n", static_cast<int>(plan.jobs.size()),
                layouts.joinIntoString(", ").toRawUTF8());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const int result = Run(argc, argv);
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
