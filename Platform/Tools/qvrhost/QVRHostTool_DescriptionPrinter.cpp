/*
 * Turns a bundle's DescriptionRecord into indented text. PrintDescription prints the bundle's
 * fields and then each effect in turn. PrintComponents groups an effect's components by their
 * (input, output) stem-format pair and keeps the order in which each pair first appears.
 * PrintComponent prints a component's rate family, block size, context fields and process
 * procedures. The public helpers FourCC, StemFormatName and RateFamilyName turn codes into
 * readable names and fall back to hexadecimal when no name fits.
 */
#include "QVRHostTool_DescriptionPrinter.h"

#include "QVR_Results.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <tuple>

namespace QVRHostTool
{
namespace
{
// Prints 0x followed by uppercase hex digits with no padding; 16 bytes hold the longest result,
// "0xFFFFFFFF", plus its terminator.
std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Only ids 0 to 2 have names; any other id prints as "procedure N", so 7 gives "procedure 7".
std::string CreateProcName(int32_t id)
{
    switch (id)
    {
    case 0:
        return "parameter object";
    case 1:
        return "editor";
    case 2:
        return "icon provider";
    default:
        return "procedure " + std::to_string(id);
    }
}

// Only the single values 2, 8, 16, 32 and 64 have names; any other value, including a combination,
// prints as "category N".
std::string CategoryName(uint32_t category)
{
    switch (category)
    {
    case 2:
        return "dynamics";
    case 8:
        return "reverb";
    case 16:
        return "delay";
    case 32:
        return "modulation";
    case 64:
        return "distortion";
    default:
        return "category " + std::to_string(category);
    }
}

// Prints an identifier property as four characters, or "-" when the snapshot lacks it.
std::string IdentifierProperty(const QVRHost::PropertySnapshot& p, int32_t number)
{
    const auto value = p.Integer(number);
    return value ? FourCC(static_cast<uint32_t>(*value)) : std::string("-");
}

void PrintProperties(std::ostream& out, const QVRHost::PropertySnapshot& p, const char* indent)
{
    out << indent << "properties:";
    // Every integer whose number lies between the manufacturer and accelerator plug-in identifier
    // properties, both included, prints as four characters; the others print in decimal.
    for (const auto& [number, value] : p.integers)
    {
        // The identifier properties hold four characters.
        const bool identifier =
            number >= QVR_eProperty_ManufacturerID && number <= QVR_eProperty_AcceleratorPlugInID;
        out << " " << number << "="
            << (identifier ? FourCC(static_cast<uint32_t>(value)) : std::to_string(value));
    }
    for (const auto& [number, text] : p.texts)
        out << " " << number << "=" << Quoted(text);
    // A pointer that shares its number with a text property is skipped because the text already
    // printed; other pointers print as "<procedure>" or "null".
    for (const auto& [number, pointer] : p.pointers)
        if (p.texts.count(number) == 0)
            out << " " << number << "=" << (pointer ? "<procedure>" : "null");
    out << "\n";
}

// The meaning of size, type, value and name depends on the field's kind, and a kind not listed
// prints only its name.
void PrintField(std::ostream& out, const QVRHost::ContextField& f)
{
    using QVRHost::FieldKind;
    out << "          [" << f.field << "] " << QVRHost::FieldKindName(f.kind);
    switch (f.kind)
    {
    case FieldKind::DataInPort:
        out << ": " << f.size << " bytes, port type " << f.type;
        break;
    case FieldKind::PrivateData:
        out << ": " << f.size << " bytes, options " << f.type;
        break;
    case FieldKind::TemporaryData:
        out << ": " << f.size << " bytes";
        break;
    case FieldKind::AuxOutputStem:
        out << ": " << StemFormatName(f.type) << " " << Quoted(f.name);
        break;
    case FieldKind::DmaInstance:
        out << ": mode " << f.type;
        break;
    case FieldKind::MIDINode:
        out << ": type " << f.type << " " << Quoted(f.name) << " mask " << Hex(f.value);
        break;
    case FieldKind::ReservedField:
        out << ": " << f.value;
        break;
    case FieldKind::Meters:
        out << ":";
        for (uint32_t id : f.meterIDs)
            out << " " << FourCC(id);
        break;
    default:
        break;
    }
    out << "\n";
}

void PrintComponent(std::ostream& out, const QVRHost::ComponentRecord& component)
{
    // Component-level lines come from the native procedure's properties, or else from the first
    // procedure's; a component with no procedures gets a single placeholder line.
    const QVRHost::ProcessProcRecord* native = component.Native();
    const QVRHost::PropertySnapshot* p =
        native ? &native->properties : (component.procs.empty() ? nullptr : &component.procs[0].properties);
    if (p)
    {
        const auto rate = p->Integer(QVR_eProperty_SampleRateMask);
        out << "      " << (rate ? RateFamilyName(*rate) : std::string("no rate mask"));
        // The buffer length rides on the accelerator registration (the native one goes without it).
        for (const auto& proc : component.procs)
            if (const auto code = proc.properties.Integer(QVR_eProperty_AudioBufferLength))
            {
                // The property holds a power-of-two exponent, so code 9 prints "block 512 (code
                // 9)"; only the first procedure that has it is shown.
                out << ", block " << (1 << *code) << " (code " << *code << ")";
                break;
            }
        out << "\n";
    }
    else
    {
        out << "      component without process procedures\n";
    }
    out << "        context record (" << component.fields.size() << " fields):\n";
    for (const auto& field : component.fields)
        PrintField(out, field);
    // A native procedure prints its flags and identifiers, and an accelerator one prints its
    // library, entry, identifier and both cycle counts (0 when absent); each is followed by its
    // full property list.
    for (const auto& proc : component.procs)
    {
        if (proc.kind == QVRHost::ProcessProcRecord::Kind::Native)
        {
            out << "        native process " << proc.id << ": "
                << (proc.process ? "procedure" : "NO PROCEDURE") << (proc.init ? ", instance init" : "")
                << (proc.background ? ", background" : "") << ", plug-in "
                << IdentifierProperty(proc.properties, QVR_eProperty_NativePlugInID) << ", configuration "
                << IdentifierProperty(proc.properties, QVR_eProperty_ConfigurationPlugInID) << "\n";
        }
        else
        {
            out << "        accelerator process " << proc.id << ": " << Quoted(proc.library) << " "
                << Quoted(proc.entry) << ", plug-in "
                << IdentifierProperty(proc.properties, QVR_eProperty_AcceleratorPlugInID) << ", cycles "
                << proc.properties.Integer(QVR_eProperty_AcceleratorCycleCount1).value_or(0) << "/"
                << proc.properties.Integer(QVR_eProperty_AcceleratorCycleCount2).value_or(0) << "\n";
        }
        PrintProperties(out, proc.properties, "          ");
    }
}

/** Components grouped by the channel configuration their native procedure declares. */
void PrintComponents(std::ostream& out, const std::vector<QVRHost::ComponentRecord>& components)
{
    // The map collects the components for each stem-format pair, and order remembers each pair as
    // first seen, since walking the map alone would sort the pairs.
    std::map<std::pair<int32_t, int32_t>, std::vector<const QVRHost::ComponentRecord*>> configurations;
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const auto& component : components)
    {
        const QVRHost::ProcessProcRecord* native = component.Native();
        const auto* p = native ? &native->properties
                               : (component.procs.empty() ? nullptr : &component.procs[0].properties);
        // A component with neither procedures nor stem-format properties falls under the pair (0,
        // 0), which StemFormatName prints as "0x0".
        const std::pair<int32_t, int32_t> key{p ? p->Integer(QVR_eProperty_InputStemFormat).value_or(0) : 0,
                                              p ? p->Integer(QVR_eProperty_OutputStemFormat).value_or(0) : 0};
        if (configurations.count(key) == 0)
            order.push_back(key);
        configurations[key].push_back(&component);
    }
    out << "  configurations: " << order.size() << " (" << components.size() << " components)\n";
    for (const auto& key : order)
    {
        out << "    " << StemFormatName(key.first) << " in, " << StemFormatName(key.second) << " out:\n";
        for (const auto* component : configurations[key])
            PrintComponent(out, *component);
    }
}
} // namespace

// Reads the bytes from most to least significant; if any byte is not printable, the whole code
// falls back to hexadecimal, so a code holding a zero byte prints in hex.
std::string FourCC(uint32_t code)
{
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<unsigned char>((code >> shift) & 0xFF);
        if (!std::isprint(c))
            return Hex(code);
        text += static_cast<char>(c);
    }
    return text + "'";
}

std::string StemFormatName(int32_t format)
{
    static const std::map<int32_t, const char*> names = {
        {0x00001, "mono"},    {0x10002, "stereo"},   {0x20003, "LCR"},      {0x30004, "LCRS"},
        {0x40004, "quad"},    {0x50005, "5.0"},      {0x60006, "5.1"},      {0x70006, "6.0"},
        {0x80007, "6.1"},     {0x90007, "7.0 SDDS"}, {0xA0008, "7.1 SDDS"}, {0xB0007, "7.0 DTS"},
        {0xC0008, "7.1 DTS"},
    };
    // Only exact table entries get a name; any other format prints as hex, so 0 becomes "0x0".
    const auto found = names.find(format);
    return found != names.end() ? found->second : Hex(static_cast<uint32_t>(format));
}

std::string RateFamilyName(int32_t mask)
{
    // Only exact masks are named; a mask that combines families, such as 15, prints as "rate mask
    // 0xF".
    switch (mask)
    {
    case 3:
        return "44.1/48 kHz";
    case 12:
        return "88.2/96 kHz";
    case 48:
        return "176.4/192 kHz";
    case 0x7FFFFFFF:
        return "every rate";
    default:
        return "rate mask " + Hex(static_cast<uint32_t>(mask));
    }
}

std::string ResultText(int32_t result)
{
    // Puts the library's name for the result before its number in parentheses.
    return QVR::AsStringResult(result) + " (" + std::to_string(result) + ")";
}

// Prints the manufacturer, the packages and the version, then for each effect its names,
// categories, create procedures, resources, MIDI nodes, bypass parameters, meters, properties and
// grouped components.
void PrintDescription(std::ostream& out, const QVRHost::DescriptionRecord& d)
{
    out << "manufacturer: " << Quoted(d.manufacturerName) << "\n";
    out << "packages:";
    for (const auto& name : d.packageNames)
        out << " " << Quoted(name);
    // The version prints as a decimal number, or as "not set" when absent.
    out << "\npackage version: "
        << (d.packageVersion ? std::to_string(*d.packageVersion) : std::string("not set")) << "\n";
    out << "effects: " << d.effects.size() << "\n";
    for (const auto& e : d.effects)
    {
        out << "effect " << Quoted(e.effectID) << "\n";
        out << "  names:";
        for (const auto& name : e.names)
            out << " " << Quoted(name);
        out << "\n  categories:";
        for (uint32_t category : e.categories)
            out << " " << CategoryName(category);
        out << "\n  create procedures:";
        // Each entry prints its id, its name, " (null)" when the pointer is empty, and a closing
        // semicolon.
        for (const auto& [id, proc] : e.createProcs)
            out << " " << id << " " << CreateProcName(id) << (proc ? "" : " (null)") << ";";
        out << "\n";
        for (const auto& [type, name] : e.resources)
            out << "  resource " << type << (type == 1 ? " (page table)" : "") << ": " << Quoted(name)
                << "\n";
        for (const auto& node : e.controlMIDINodes)
            out << "  control MIDI node " << FourCC(node.id) << ": type " << node.type << " "
                << Quoted(node.name) << " channels " << Hex(node.channelMask) << "\n";
        for (const auto& [category, parameter] : e.categoryBypassParameters)
            out << "  bypass parameter for " << CategoryName(category) << ": " << Quoted(parameter) << "\n";
        out << "  meters: " << e.meters.size() << "\n";
        // A meter's type and orientation print as -1 when its properties lack them.
        for (const auto& meter : e.meters)
            out << "    " << FourCC(meter.id) << " " << Quoted(meter.name) << ": type "
                << meter.properties.Integer(QVR_eProperty_MeterType).value_or(-1) << ", orientation "
                << meter.properties.Integer(QVR_eProperty_MeterOrientation).value_or(-1) << "\n";
        // The effect's property line appears only when there are integer or pointer properties;
        // texts alone do not bring it out.
        if (!e.properties.integers.empty() || !e.properties.pointers.empty())
            PrintProperties(out, e.properties, "  effect ");
        PrintComponents(out, e.components);
    }
}
} // namespace QVRHostTool
