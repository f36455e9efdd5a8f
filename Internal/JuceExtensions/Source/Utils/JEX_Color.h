#pragma once
/** JEX_Color: one colour of the layout ("color" element), with its stops. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

class JEX_Color
{
  public:
    struct Stop
    {
        juce::Colour colour;
        int x = 0;
        int y = 0;
    };

    /** Fully transparent (all components 0). */
    JEX_Color() = default;
    JEX_Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : colour(red, green, blue, alpha) {}
    virtual ~JEX_Color() = default;

    /**
     * The first child of e named "color" (without case) whose non-empty "id" equals id: colour from its
     * "red", "green", "blue" and "alpha" (each default 0, low 8 bits), and a stop for every "color" child
     * of it that has red, green and blue. Stops accumulate. False, with nothing changed, when not found.
     */
    bool readAttributes(juce::XmlElement* e, const char* id);

    /** A colour component: the low 8 bits of an integer attribute (default 0). */
    static uint8_t readComponent(const juce::XmlElement* e, const char* name, int fallback = 0);

    juce::Colour colour{0x00000000u};
    std::vector<Stop> stops;
};
