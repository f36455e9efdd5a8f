#pragma once
/** JEX_Taper_Delegate: a piecewise-linear map between a real value (input) and a control position. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class JEX_ITaper_Delegate
{
  public:
    virtual ~JEX_ITaper_Delegate() = default;
    virtual void readAttributes(juce::XmlElement* e, const char* id) = 0;
    virtual bool isValid() const = 0;
    virtual double taperValue(double input) const = 0;
    virtual double reverseTaperValue(double output) const = 0;
    virtual double getMinInput() const = 0;
    virtual double getMaxInput() const = 0;
    virtual double getMinOutput() const = 0;
    virtual double getMaxOutput() const = 0;
    /** One yellow line per point at the point's output. */
    virtual void paint(juce::Graphics& g, double from, double to, bool vertical) = 0;
};

/**
 * Points read from a "taper_delegate" element (or from the file its "src" names), interpolated linearly
 * in both directions; with type "log" the output is linear in log10 of the input. Of equal keys the first
 * point read wins in each direction. A file named by "src" that cannot be read or holds no usable taper is
 * reported by the layout reader (its editor is refused), and the element's own points are read instead. A
 * taper file's points are checked and read once, however many delegates name it (again after GUI shutdown):
 * they share its points, so each further delegate costs neither its walk nor its memory. [message thread]
 * only.
 */
class JEX_Taper_Delegate : public JEX_ITaper_Delegate
{
  public:
    /** The first "taper_delegate" child of e whose "id" equals id exactly; unchanged when none. */
    void readAttributes(juce::XmlElement* e, const char* id) override;
    void readTaperAttributes(juce::XmlElement* t);
    void addTaper(double input, double output);
    /** At least two points. */
    bool isValid() const override;
    double taperValue(double input) const override;
    double reverseTaperValue(double output) const override;
    double getMinInput() const override { return mMinInput; }
    double getMaxInput() const override { return mMaxInput; }
    double getMinOutput() const override { return mMinOutput; }
    double getMaxOutput() const override { return mMaxOutput; }
    void paint(juce::Graphics& g, double from, double to, bool vertical) override;

    bool isLog() const noexcept { return mLog; }

    /** How many taper points were walked in elements (checked or read) since the process started (tests
        count them). */
    static juce::int64 pointsRead();

  private:
    using Map = std::map<double, double>;
    double interpolate(double v, const Map& map, bool reverse) const;
    /** Gives this delegate maps of its own before they change (they may be a file's, shared). */
    void ownPoints();

    bool mLog = false;
    double mMinInput = 100000.0;
    double mMaxInput = -100000.0;
    double mMinOutput = 100000.0;
    double mMaxOutput = -100000.0;
    std::shared_ptr<Map> mPoints = std::make_shared<Map>();
    std::shared_ptr<Map> mReversePoints = std::make_shared<Map>();
};
