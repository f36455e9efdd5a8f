#pragma once
/** JEX_Image_List: images keyed by state, with a current state and frame (strips, states, highlights). */
#include "JEX_HighlightColor.h"
#include "JEX_Image.h"

#include <map>
#include <vector>

class JEX_Image_List : public JEX_Image_Loc
{
  public:
    /** Reads the "image_list" child with this id, or else the "image" child with this id. */
    void readAttributes(juce::XmlElement* e, const char* id);
    /** False, with the list unchanged, when e has no child named `tag` whose "id" equals id (an empty id
        matches a child without "id"). */
    bool readAttributesWithTag(juce::XmlElement* e, const char* tag, const char* id);
    /** A single file, or the frames of a numbered-file pattern, under the empty state. */
    void setContinuousImages(juce::String& src);
    void addImage(juce::String& stateID, JEX_Image& image);

    /** The current state's image at the frame index (the first state in ID order when the current state
        is absent); null when out of range or empty. */
    juce::Image* getImage() const;
    juce::Image* getImageAt(int index) const;
    /** The first image of a state; null for an empty id or a missing state. */
    juce::Image* getImageWithID(const juce::String& stateID) const;
    /** The length of the list getImage would use. */
    int size() const;
    /** Switches to the colour's images (on) or the empty state (off), only for a list with highlight
        images. */
    void setHighlightInfo(bool on, JEX_EHighlightColor colour);

    bool highlightSupport = false;
    int frameIndex = 0;
    int alpha = 255;
    juce::String type;
    juce::String currentStateID;
    juce::String src;
    std::map<juce::String, std::vector<JEX_Image>> images;

  private:
    /** The list getImage uses, null when there is none. */
    std::vector<JEX_Image>* currentList() const;

    int mNumberedFrames = 0; ///< the frames the numbered-file pattern made, counted by the reading
};
