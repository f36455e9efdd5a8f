/*
 * Draws level meters from images the layout declares, through one of two implementations that init
 * picks by version string: "dev" makes JEX_Meter_dev, any other string JEX_Meter_v0, and JEX_Meter
 * forwards every call to it, doing nothing (setters answer false) before init. The host pushes
 * levels through updateMeter, and each implementation turns a level into a position: a taper value
 * when the taper is valid, otherwise the clamped gain times a scale of frames, steps or pixels. It
 * stores the position and asks for a repaint. paint draws by meter type and starts a one-shot
 * frame timer while a newer level waits or the needle still moves, so the animation runs one paint
 * per timer tick. The helpers in the anonymous namespace hold the logic both implementations
 * share: needle stepping, cropped image drawing, registration with the context under the meter ID,
 * and clearing the clip on a click.
 */
#include "JEX_Meter.h"

#include "JEX_Utils.h"
#include "JEX_Xml.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Largest needle step per animation frame, in frames (full meter) or in level (simple meter). */
constexpr double cNeedleMaxStep = 15.0;
constexpr double cDevNeedleMaxStep = 0.18;
/** The trail of a moving needle reaches this many frames back and shows every fifth one. */
constexpr int cTrailFrames = 20;
constexpr int cTrailSpacing = 5;
// Trail opacity grows by this amount from the farthest frame inward, starting at 0, so the oldest
// trail frame is drawn invisible; a reach of 20 gives frames 20, 15, 10 and 5 back at opacities 0,
// 0.1, 0.2 and 0.3.
constexpr float cTrailOpacityStep = 0.1f;
// Thickness in pixels of the slice drawn by peak meters and of the prototype's peak and dot fill.
constexpr int cSliceSize = 6;
constexpr float cCornerRadius = 4.0f;
constexpr float cClipLine = 2.0f;

// The match index plus one is the enumerator value, so the enum must list None first and then the
// types in this array's order; "full_range" at index 2 gives value 3. Unknown or empty names give
// None, and "dot" gives None when withDot is false, which the dev meter passes.
JEX_EMeterType TypeFromName(const juce::String& name, bool withDot)
{
    static const char* const cNames[] = {"needle", "full_on", "full_range", "clip_only", "peak", "dot"};
    for (int i = 0; i < 6; ++i)
        if (name == cNames[i])
            return i == 5 && !withDot ? eMeterType_None : static_cast<JEX_EMeterType>(i + 1);
    return eMeterType_None;
}

/** The needle's step towards the target: at most `largest`, slower near the target; averaged with the
    previous step when the direction turns. */
double NeedleStep(double needle, double target, double lastStep, double largest)
{
    // Adding 1 makes the step 0 when the needle is on target. With largest 15 and a gap of 4,
    // distance 5 gives 15 * (1 - 1/25) = 14.4, which MoveNeedle then cuts off at the target; a gap
    // of 1 gives 11.25, also cut off, so the needle snaps home once close.
    const double distance = std::abs(needle - target) + 1.0;
    double step = largest * (1.0 - 1.0 / (distance * distance));
    if (needle > target)
        step = -step;
    // On a direction change the step is averaged with the last one, damping the turn: a last step
    // of +10 and a new one of -14.4 give -2.2.
    if ((step > 0.0 && lastStep < 0.0) || (step < 0.0 && lastStep > 0.0))
        step = (step + lastStep) / 2.0;
    return step;
}

/** The needle moved by the step, stopping at the target (no overshoot). */
double MoveNeedle(double needle, double target, double step)
{
    const double moved = needle + step;
    // A move that would cross the target lands on it; when the needle already sits on the target,
    // either test holds and the target comes back.
    if ((needle <= target && moved > target) || (needle >= target && moved < target))
        return target;
    return moved;
}

/** Draws the part (sx, sy, sw, sh) of an image at the list's position plus that offset; nothing for an
    empty part. */
void DrawPart(juce::Graphics& g, const juce::Image& image, const JEX_Image_Loc& at, int sx, int sy, int sw,
              int sh, float opacity = 1.0f)
{
    // Cropping to the image lets callers pass parts that stick out (such as p - cSliceSize below
    // 0), and drawing at the part's own offset keeps the pixels aligned with the whole image.
    const juce::Rectangle<int> part = juce::Rectangle<int>(sx, sy, sw, sh).getIntersection(image.getBounds());
    if (part.isEmpty())
        return;
    g.setOpacity(opacity);
    g.drawImage(image, at.x + part.getX(), at.y + part.getY(), part.getWidth(), part.getHeight(), part.getX(),
                part.getY(), part.getWidth(), part.getHeight());
    // Opacity goes back to 1 so later drawing on the same context is not faded.
    g.setOpacity(1.0f);
}

void DrawWhole(juce::Graphics& g, juce::Image* image, const JEX_Image_Loc& at, float opacity = 1.0f)
{
    if (image != nullptr)
        DrawPart(g, *image, at, 0, 0, image->getWidth(), image->getHeight(), opacity);
}

// A square image counts as horizontal.
bool IsVertical(const juce::Image& image)
{
    return image.getWidth() < image.getHeight();
}

/** What both meters read alike: the clip and meter images, the "meter" taper (made on the first reading), the
    "reversed" child, and the "steps" child with the pixels per step of a full_on bar. */
void ReadImagesAndSteps(juce::XmlElement* element, JEX_EMeterType type, JEX_Image_List& clipImages,
                        JEX_Image_List& images, std::unique_ptr<JEX_ITaper_Delegate>& taper, bool& reversed,
                        int& steps, int& start, int& end, double& pixelsPerStep)
{
    clipImages.readAttributes(element, "clip_meter");
    images.readAttributes(element, "meter");
    // The taper is made once and kept, but it reads its attributes again on every layout read.
    if (!taper)
        taper = std::make_unique<JEX_Taper_Delegate>();
    taper->readAttributes(element, "meter");
    // "reversed" and the "steps" values change only when their child exists; otherwise they keep
    // what the caller already holds, so for the v0 meter the child overrides the "meter" element's
    // reversed flag.
    if (auto* r = JEX_Xml::findChild(element, "reversed"))
        reversed = JEX_Xml::getBool(r, "value");
    if (auto* s = JEX_Xml::findChild(element, "steps"))
    {
        steps = JEX_Xml::getInt(s, "num_steps");
        start = JEX_Xml::getInt(s, "start_offset");
        end = JEX_Xml::getInt(s, "end_offset");
    }
    juce::Image* image = images.getImageAt(0);
    // Only a full_on meter with steps and a first image gets pixels per step; in any other case
    // the value stays as it was.
    if (type != eMeterType_FullOn || steps <= 0 || image == nullptr)
        return;
    // Usable length is the image's longer side minus both offsets, spread over steps - 1 gaps: a
    // 200x20 image with offsets 5 and 5 and 11 steps gives 190 / 10 = 19. A single step keeps the
    // whole 190 and avoids a division by zero.
    pixelsPerStep = std::max(image->getWidth(), image->getHeight()) - start - end;
    if (steps >= 2)
        pixelsPerStep /= steps - 1;
}

/** A click on a meter: clears its clip on the host, or every meter's with option alone. */
void ClearClip(JEX_Meter* owner, const JEX_Image_List& clipImages, juce::String& id, bool prototype,
               const juce::MouseEvent& e)
{
    // Without a context nothing is cleared. A prototype meter always clears its own clip; any
    // other meter clears only when it has clip images, and clears every meter when the owner's
    // modifiers count as apply-to-all.
    JEX_Context* context = owner->getContext();
    if (context == nullptr)
        return;
    if (prototype)
        context->clearMeter(id);
    else if (clipImages.size() > 0)
    {
        if (JEX_Base::isApplyToAllModifier(owner->getJEXModifiers(e.mods)))
            context->clearAllMeters();
        else
            context->clearMeter(id);
    }
}

/** Repaints a needle meter's frame and clip image only; false (nothing repainted) without that frame. */
bool RepaintNeedleFrame(JEX_Meter* owner, const JEX_Image_List& images, const JEX_Image_List& clipImages,
                        int frame)
{
    // The area repainted is the given frame's size at the list's position, plus the first clip
    // image's area; a frame index with no image returns false so the caller repaints the whole
    // component.
    juce::Image* image = images.getImageAt(frame);
    if (image == nullptr)
        return false;
    owner->repaintArea({images.x, images.y, image->getWidth(), image->getHeight()});
    if (juce::Image* clip = clipImages.getImageAt(0))
        owner->repaintArea({clipImages.x, clipImages.y, clip->getWidth(), clip->getHeight()});
    return true;
}

/** Moves a meter's registration from its current key to id. */
void Reregister(JEX_Meter* owner, juce::String& current, const juce::String& id)
{
    // The old key is dropped before the new one is stored, so the context never holds the meter
    // under two IDs. An empty id leaves the meter unregistered, and the same id unregisters and
    // registers again.
    JEX_Context* context = owner->getContext();
    if (current.isNotEmpty() && context != nullptr)
        context->unregisterMeter(owner, current);
    current = id;
    if (context != nullptr && current.isNotEmpty())
        context->registerMeter(owner, current);
}

/** The clip indicator: "clipping now" shows image 1 (image 0 when there is no second), "clipped" image 0. */
void DrawClipImage(juce::Graphics& g, const JEX_Image_List& clipImages, int clipState)
{
    juce::Image* image = nullptr;
    // Any state other than 1 or 2 leaves image null, which DrawWhole ignores, so nothing is drawn.
    if (clipState == 1)
        image = clipImages.getImageAt(1) != nullptr ? clipImages.getImageAt(1) : clipImages.getImageAt(0);
    else if (clipState == 2)
        image = clipImages.getImageAt(0);
    DrawWhole(g, image, clipImages);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// JEX_Meter

JEX_Meter::~JEX_Meter()
{
    // The implementation unregisters from the context while this control is still whole.
    mImp.reset();
}

void JEX_Meter::init(juce::String& version)
{
    // init must come before every other call, since each forwarding method below checks for an
    // implementation and does nothing without one.
    if (version == "dev")
        mImp = std::make_unique<JEX_Meter_dev>(this);
    else
        mImp = std::make_unique<JEX_Meter_v0>(this);
    mImp->init();
}

void JEX_Meter::readAttributes(juce::XmlElement* element)
{
    if (mImp)
        mImp->readAttributes(element);
}

void JEX_Meter::updateMeter(const juce::String& id, float level, float peak, bool clipped)
{
    if (mImp)
        mImp->updateMeter(id, level, peak, clipped);
}

bool JEX_Meter::setBoolValue(const juce::String& id, bool value)
{
    // Without an implementation the value is not taken and false comes back.
    return mImp && mImp->setBoolValue(id, value);
}

bool JEX_Meter::setDoubleValue(const juce::String& id, double value)
{
    return mImp && mImp->setDoubleValue(id, value);
}

void JEX_Meter::setPeakHoldTime(int ms)
{
    if (mImp)
        mImp->setPeakHoldTime(ms);
}

void JEX_Meter::setMeterID(const juce::String& id)
{
    if (mImp)
        mImp->setMeterID(id);
}

void JEX_Meter::paint(juce::Graphics& g)
{
    if (mImp)
        mImp->paint(g);
}

void JEX_Meter::mouseDown(const juce::MouseEvent& e)
{
    if (mImp)
        mImp->mouseDown(e);
}

// ---------------------------------------------------------------------------------------------------------
// JEX_Meter_Common

void JEX_Meter_Common::init()
{
    mOwner->setEditable(false, false, false);
}

void JEX_Meter_Common::setMeterID(const juce::String& id)
{
    Reregister(mOwner, mMeterID, id);
}

// The timer is one-shot: each tick repaints once and stops, and paint starts it again while the
// level or needle is still changing.
void JEX_Meter_Common::timerCallback()
{
    repaintMeter();
    stopTimer();
}

// ---------------------------------------------------------------------------------------------------------
// JEX_Meter_v0

const char* const JEX_Meter_v0::csKneeFieldNames[csKneeFields] = {"cmp in/out", "cmp ratio", "cmp knee",
                                                                  "exp in/out", "exp ratio", "exp knee"};

JEX_Meter_v0::~JEX_Meter_v0()
{
    // The timer stops first so no tick repaints during teardown; then each bound knee parameter
    // and the meter ID are unregistered from the context.
    stopTimer();
    mTaper.reset();
    if (JEX_Context* context = mOwner->getContext())
    {
        for (const juce::String& id : mKneeIDs)
            if (id.isNotEmpty())
                context->unregisterViewForParameterUpdates(mOwner, id);
        if (mMeterID.isNotEmpty())
            context->unregisterMeter(mOwner, mMeterID);
    }
}

// Order matters: the "meter" child sets the type before ReadImagesAndSteps, which needs it to
// compute pixels per step; the fields come next; the first level is pushed last, once scale and
// taper are known.
void JEX_Meter_v0::readAttributes(juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    if (auto* meter = JEX_Xml::findChild(element, "meter"))
    {
        setMeterID(JEX_Xml::getString(meter, "id"));
        // The v0 meter accepts the dot type.
        mType = TypeFromName(JEX_Xml::getString(meter, "type"), true);
        mWellColour.readAttributes(element, "meterwell");
        mFillColour.readAttributes(element, "meterfill");
        mPeakSize = JEX_Xml::getInt(meter, "peak");
        mIgnoreMax = JEX_Xml::getBool(meter, "ignore_max");
        mReversed = JEX_Xml::getBool(meter, "reversed");
    }
    mKneeImages.readAttributes(element, "knee");
    ReadImagesAndSteps(element, mType, mClipImages, mMeterImages, mTaper, mReversed, mSteps, mStartOffset,
                       mEndOffset, mPixelsPerStep);

    JEX_Context* context = mOwner->getContext();
    for (auto* field : element->getChildIterator())
    {
        if (!JEX_Xml::isNamed(field, "field"))
            continue;
        const juce::String parameter = JEX_Xml::getString(field, "parameter");
        const juce::String name = JEX_Xml::getString(field, "id");
        // A field binds to the knee slot whose name equals its "id", and it needs a non-empty
        // "parameter".
        for (int i = 0; i < csKneeFields; ++i)
        {
            if (parameter.isEmpty() || name != csKneeFieldNames[i])
                continue;
            // A layout read again binds the field anew, not twice.
            if (context != nullptr && mKneeIDs[i].isNotEmpty())
                context->unregisterViewForParameterUpdates(mOwner, mKneeIDs[i]);
            mKneeIDs[i] = parameter;
            if (context != nullptr)
                context->registerViewForParameterUpdates(mOwner, parameter);
        }
    }
    // The knee bar needs a reversed meter, knee images, and a bound knee and ratio for either the
    // compressor (slots 2 and 1) or the expander (slots 5 and 4).
    mKneeShown = mReversed && mKneeImages.size() > 0 &&
                 ((mKneeIDs[2].isNotEmpty() && mKneeIDs[1].isNotEmpty()) ||
                  (mKneeIDs[5].isNotEmpty() && mKneeIDs[4].isNotEmpty()));
    // A reversed meter starts full and any other meter empty; mFirstUpdate makes this first push
    // take effect even when it equals the stored level.
    const float start = mReversed ? 1.0f : 0.0f;
    updateMeter(mMeterID, start, start, false);
}

// The range a gain of 0..1 is spread over: step indices (11 steps give 0..10) for full_on with
// steps, the image's longer side in pixels for full_on without them, and otherwise a frame index
// (31 images give 0..30).
double JEX_Meter_v0::scale() const
{
    if (mType == eMeterType_FullOn)
    {
        if (mPixelsPerStep != 0.0)
            return mSteps - 1;
        juce::Image* image = mMeterImages.getImageAt(0);
        return image != nullptr ? std::max(image->getWidth(), image->getHeight()) : 1;
    }
    return mMeterImages.size() - 1;
}

void JEX_Meter_v0::updateMeter(const juce::String&, float level, float peak, bool clipped)
{
    const auto levelDB = static_cast<float>(JEX_Utils::gainToDB(level));
    const auto peakDB = static_cast<float>(JEX_Utils::gainToDB(peak));
    // Levels are compared in dB, and unchanged input is skipped apart from the first update.
    if (!mFirstUpdate && levelDB == mLastLevelDB && peakDB == mLastPeakDB && clipped == mLastClipped)
        return;
    mLastLevelDB = levelDB;
    mLastPeakDB = peakDB;
    mLastClipped = clipped;
    mFirstUpdate = false;
    if (mTaper && mTaper->isValid())
    {
        mLevelPosition = static_cast<float>(mTaper->taperValue(levelDB));
        mPeakPosition = static_cast<float>(mTaper->taperValue(peakDB));
    }
    else
    {
        // Without a valid taper the dB value goes back through dBToGain, is clamped to 0..1 and
        // scaled; a gain of 0.5 on a 31-frame meter gives position 15.
        const double s = scale();
        mLevelPosition = static_cast<float>(std::clamp(JEX_Utils::dBToGain(levelDB), 0.0, 1.0) * s);
        mPeakPosition = static_cast<float>(std::clamp(JEX_Utils::dBToGain(peakDB), 0.0, 1.0) * s);
    }
    // Unless ignore_max is set, the displayed position keeps the highest level since the last
    // paint, so a short peak between paints still shows; paint and updateImageIndex reset it to
    // the latest level.
    mDisplayedPosition = mIgnoreMax ? mLevelPosition : std::max(mDisplayedPosition, mLevelPosition);
    // Clip state 1 means clipped at or above 0 dB now; 2 means clipped with the level below 0 dB.
    mClipState = !clipped ? 0 : (levelDB >= 0.0f ? 1 : 2);
    repaintMeter();
}

// Needle meters repaint only the current frame's area; any other type, or a missing frame,
// repaints the whole component.
void JEX_Meter_v0::repaintMeter()
{
    if (mType != eMeterType_Needle ||
        !RepaintNeedleFrame(mOwner, mMeterImages, mClipImages, JEX_Utils::toInt(mLevelPosition)))
        mOwner->repaintComponent();
}

bool JEX_Meter_v0::setBoolValue(const juce::String& id, bool value)
{
    // Only the in/out slots (0 and 3) take booleans, stored as 1 or 0; a match marks the knee
    // stale and repaints, and an unbound id returns false.
    for (int i : {0, 3})
        if (mKneeIDs[i].isNotEmpty() && id == mKneeIDs[i])
        {
            mKnee[i] = value ? 1.0 : 0.0;
            mKneeUpToDate = false;
            mOwner->repaintComponent();
            return true;
        }
    return false;
}

bool JEX_Meter_v0::setDoubleValue(const juce::String& id, double value)
{
    // Any knee slot takes a double.
    for (int i = 0; i < csKneeFields; ++i)
        if (mKneeIDs[i].isNotEmpty() && id == mKneeIDs[i])
        {
            mKnee[i] = value;
            mKneeUpToDate = false;
            mOwner->repaintComponent();
            return true;
        }
    return false;
}

void JEX_Meter_v0::computeKnee()
{
    // The knee is recomputed lazily, only after a setter has marked it stale.
    if (mKneeUpToDate)
        return;
    mKneeUpToDate = true;
    const double cmpKnee = mKnee[2];
    const double cmpRatio = mKnee[1];
    // A ratio of 0 (or one that is not finite) adds nothing: no division by zero.
    const double ratioTerm = cmpRatio != 0.0 && std::isfinite(cmpRatio) ? 0.5 * cmpKnee / cmpRatio : 0.0;
    // The compressor knee in dB is -(k/2 - k/(2r)): knee 10 and ratio 2 give -(5 - 2.5) = -2.5.
    // The expander gives k/2 - k*r/2 when on and r < 100: knee 10 and ratio 3 give 5 - 15 = -10.
    // The lower one wins (-10), and it is 0 dB when both are off.
    const double c = mKnee[0] == 0.0 ? 0.0 : -(0.5 * cmpKnee - ratioTerm);
    const double e = mKnee[3] == 0.0 || mKnee[4] >= 100.0 ? 0.0 : 0.5 * mKnee[5] - 0.5 * mKnee[5] * mKnee[4];
    // The knee dB maps to a position exactly as a level does in updateMeter.
    const double kneeDB = std::min(e, c);
    if (mTaper && mTaper->isValid())
        mKneePosition = static_cast<float>(mTaper->taperValue(kneeDB));
    else
        mKneePosition = static_cast<float>(std::clamp(JEX_Utils::dBToGain(kneeDB), 0.0, 1.0) * scale());
}

int JEX_Meter_v0::barPosition(float position) const
{
    // -1 marks a position that cannot be drawn; every caller skips on a negative result.
    if (!std::isfinite(position))
        return -1;
    // With steps the position is a step index: index 0 is 0 pixels, the last index is the full
    // length (the owner's longer side for dot, the image's length otherwise), and in between index
    // * pixelsPerStep plus the start offset, so 19 px per step, offset 5 and index 3 give
    // toInt(57.5) + 5.
    if (mSteps > 0)
    {
        const int s = JEX_Utils::toInt(position);
        if (s == 0)
            return 0;
        if (s == mSteps - 1)
        {
            if (mType == eMeterType_Dot)
                return mOwner->getWidth() < mOwner->getHeight() ? mOwner->getHeight() : mOwner->getWidth();
            juce::Image* image = mMeterImages.getImageAt(0);
            if (image == nullptr)
                return 0;
            return IsVertical(*image) ? image->getHeight() : image->getWidth();
        }
        return JEX_Utils::toInt(s * mPixelsPerStep + 0.5) + mStartOffset;
    }
    // Without steps the position is already in pixels.
    return JEX_Utils::toInt(position);
}

bool JEX_Meter_v0::updateImageIndex()
{
    const double target = mDisplayedPosition;
    // The needle moves one step towards the displayed position.
    const double step = NeedleStep(mNeedlePosition, target, mLastStep, cNeedleMaxStep);
    mNeedlePosition = MoveNeedle(mNeedlePosition, target, step);
    // A change means the needle moved since the last paint or a newer level is waiting; either
    // case starts the frame timer so another paint follows.
    const bool changed = mNeedlePosition != mLastPaintedNeedle || mDisplayedPosition != mLevelPosition;
    if (changed && !isTimerRunning())
        startTimer(csFrameMs);
    mLastStep = step;
    // The held maximum is used up once the needle has taken it as its target.
    mDisplayedPosition = mLevelPosition;
    return changed;
}

// p is the filled length in pixels. Vertical draws the bottom p rows, or the top h - p rows when
// reversed; horizontal draws the left p columns, or from column p to the right edge when reversed
// (w 200 and p 50 give columns 50..199).
void JEX_Meter_v0::drawBar(juce::Graphics& g, const JEX_Image_List& list, int p)
{
    juce::Image* image = list.getImageAt(0);
    if (image == nullptr || p < 0)
        return;
    const int w = image->getWidth(), h = image->getHeight();
    if (IsVertical(*image))
    {
        if (mReversed)
            DrawPart(g, *image, list, 0, 0, w, h - p);
        else
            DrawPart(g, *image, list, 0, h - p, w, p);
    }
    else if (mReversed)
        DrawPart(g, *image, list, p, 0, w - p, h);
    else
        DrawPart(g, *image, list, 0, 0, p, h);
}

void JEX_Meter_v0::drawType(juce::Graphics& g)
{
    switch (mType)
    {
    case eMeterType_Needle:
    {
        const bool changed = updateImageIndex();
        const int frame = JEX_Utils::toInt(mNeedlePosition);
        if (changed)
        {
            // Trail frames sit between the last painted frame and the new one: from frame 10 to 30
            // the reach is 20 and frames 10, 15, 20 and 25 are drawn faintly under frame 30. A
            // reach under 5 draws no trail.
            const int last = JEX_Utils::toInt(mLastPaintedNeedle);
            const int direction = frame >= last ? 1 : -1;
            const int reach = std::min(std::abs(frame - last), cTrailFrames);
            float opacity = 0.0f;
            for (int back = reach; back > 0; back -= cTrailSpacing, opacity += cTrailOpacityStep)
                DrawWhole(g, mMeterImages.getImageAt(frame - direction * back), mMeterImages, opacity);
        }
        DrawWhole(g, mMeterImages.getImageAt(frame), mMeterImages);
        // The painted needle is the start of the next trail and the base of the next change test.
        mLastPaintedNeedle = mNeedlePosition;
        break;
    }
    case eMeterType_FullOn:
    {
        const int p = barPosition(mDisplayedPosition);
        drawBar(g, mMeterImages, p);
        if (mKneeShown)
        {
            computeKnee();
            if (std::isfinite(mKneePosition) && p >= 0)
            {
                // The knee bar is drawn over the level bar and never shorter than it.
                const int knee = mSteps > 0 ? std::max(barPosition(mKneePosition), p)
                                            : std::max(JEX_Utils::toInt(mKneePosition), p);
                drawBar(g, mKneeImages, knee);
            }
        }
        break;
    }
    case eMeterType_FullRange:
        // The frame index is capped at the last image.
        if (std::isfinite(mDisplayedPosition) && mMeterImages.size() > 0)
            DrawWhole(g,
                      mMeterImages.getImageAt(
                          std::min(JEX_Utils::toInt(mDisplayedPosition), mMeterImages.size() - 1)),
                      mMeterImages);
        break;
    // A cSliceSize-thick slice of the image is drawn at the bar's end, on the far side when
    // reversed; slices that stick out of the image are cropped by DrawPart.
    case eMeterType_Peak:
    {
        juce::Image* image = mMeterImages.getImageAt(0);
        const int p = barPosition(mDisplayedPosition);
        if (image == nullptr || p < 0)
            break;
        const int w = image->getWidth(), h = image->getHeight();
        if (IsVertical(*image))
            DrawPart(g, *image, mMeterImages, 0, mReversed ? h - p - cSliceSize : h - p, w, cSliceSize);
        else
            DrawPart(g, *image, mMeterImages, mReversed ? p : p - cSliceSize, 0, cSliceSize, h);
        break;
    }
    case eMeterType_Dot:
    {
        juce::Image* image = mMeterImages.getImageAt(0);
        const int p = barPosition(mDisplayedPosition);
        if (image == nullptr || p < 0)
            break;
        // The dot is centred on the position, using the owner's orientation rather than the
        // image's; a vertical dot measures p up from the owner's bottom edge.
        JEX_Image_Loc at = mMeterImages;
        if (mOwner->getWidth() < mOwner->getHeight())
        {
            const int half = image->getHeight() / 2;
            at.y += mOwner->getHeight() - p + (mReversed ? half : -half);
        }
        else
        {
            const int half = image->getWidth() / 2;
            at.x += mReversed ? p + half : p - half;
        }
        DrawWhole(g, image, at);
        break;
    }
    case eMeterType_None:
    case eMeterType_ClipOnly:
        break;
    }
}

void JEX_Meter_v0::drawPeak(juce::Graphics& g)
{
    // A peak marker is drawn only for full_on or peak meters without steps, with a peak size of at
    // least 1, a nonzero hold time and a finite peak.
    if ((mType != eMeterType_FullOn && mType != eMeterType_Peak) || mSteps > 0 || mPeakSize < 1 ||
        mPeakHoldTime == 0 || !std::isfinite(mPeakPosition))
        return;
    int m = JEX_Utils::toInt(mPeakPosition);
    // A negative hold time holds the highest peak for good in mHeldMaximum; a positive one starts
    // the timer with that time, which repaints when it fires.
    if (mPeakHoldTime < 0)
    {
        m = std::max(m, mHeldMaximum);
        mHeldMaximum = m;
    }
    else if (!isTimerRunning())
        startTimer(mPeakHoldTime);
    juce::Image* image = mMeterImages.getImageAt(0);
    // Nothing is drawn at or below 0 or without an image.
    if (m <= 0 || image == nullptr)
        return;
    const int w = image->getWidth(), h = image->getHeight();
    if (IsVertical(*image))
        DrawPart(g, *image, mMeterImages, 0, mReversed ? h - m - mPeakSize : h - m, w, mPeakSize);
    else
        DrawPart(g, *image, mMeterImages, mReversed ? m : m - mPeakSize, 0, mPeakSize, h);
}

void JEX_Meter_v0::drawClip(juce::Graphics& g)
{
    DrawClipImage(g, mClipImages, mClipState);
}

// Without images a prototype meter is drawn from the well and fill colours. A vertical meter is
// turned 180 degrees about its centre, so a fill measured from the top grows up from the bottom; a
// 100-pixel-long meter at 0.25 fills 25 pixels.
void JEX_Meter_v0::paintPrototype(juce::Graphics& g)
{
    const auto bounds = mOwner->getLocalBounds().toFloat();
    const bool vertical = mOwner->getWidth() < mOwner->getHeight();
    {
        juce::Graphics::ScopedSaveState state(g);
        if (vertical)
            g.addTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::pi,
                                                           bounds.getCentreX(), bounds.getCentreY()));
        g.setColour(mWellColour.colour);
        g.fillRoundedRectangle(bounds, cCornerRadius);
        const float length = vertical ? bounds.getHeight() : bounds.getWidth();
        const float fraction =
            std::isfinite(mDisplayedPosition) ? std::clamp(mDisplayedPosition, 0.0f, 1.0f) : 0.0f;
        juce::Rectangle<float> fill;
        if (mType == eMeterType_FullOn)
            fill = vertical ? bounds.withHeight(fraction * length) : bounds.withWidth(fraction * length);
        else if (mType == eMeterType_Peak || mType == eMeterType_Dot)
            fill = vertical ? bounds.withY(fraction * length).withHeight(cSliceSize)
                            : bounds.withX(fraction * length).withWidth(cSliceSize);
        g.setColour(mFillColour.colour);
        if (!fill.isEmpty())
            g.fillRoundedRectangle(fill, cCornerRadius);
        // The clip shows as a red 2-pixel line at the far end of the turned frame, so on a
        // vertical meter it appears at the top.
        if (mClipState != 0)
        {
            g.setColour(juce::Colours::red);
            if (vertical)
                g.fillRect(bounds.withY(bounds.getBottom() - cClipLine).withHeight(cClipLine));
            else
                g.fillRect(bounds.withX(bounds.getRight() - cClipLine).withWidth(cClipLine));
        }
    }
    // The peak-hold marker in the unturned frame.
    const float peak = std::isfinite(mPeakPosition) ? std::clamp(mPeakPosition, 0.0f, 1.0f) : 0.0f;
    g.setColour(mFillColour.colour);
    if (vertical)
        g.fillRect(bounds.withY(peak * bounds.getHeight()).withHeight(1.0f));
    else
        g.fillRect(bounds.withX(peak * bounds.getWidth()).withWidth(1.0f));
}

void JEX_Meter_v0::paint(juce::Graphics& g)
{
    // A disabled meter draws nothing but still runs the timer logic below.
    mOwner->prePaint(g);
    if (mOwner->isEnabled())
    {
        if (mOwner->mPrototype != 0)
            paintPrototype(g);
        else
        {
            // The clip image goes last so it sits on top of the meter and peak.
            drawType(g);
            drawPeak(g);
            drawClip(g);
        }
    }
    // A level that arrived since the display took its last value is taken now, with a timer tick
    // to paint it; in the needle case updateImageIndex has already done this.
    if (mDisplayedPosition != mLevelPosition)
    {
        mDisplayedPosition = mLevelPosition;
        if (!isTimerRunning())
            startTimer(csFrameMs);
    }
    mOwner->postPaint(g);
}

void JEX_Meter_v0::mouseDown(const juce::MouseEvent& e)
{
    // When the base handler consumes the click, the clip is left as it is.
    if (mOwner->handleMouseDown(e))
        return;
    ClearClip(mOwner, mClipImages, mMeterID, mOwner->mPrototype != 0, e);
}

// ---------------------------------------------------------------------------------------------------------
// JEX_Meter_dev

JEX_Meter_dev::~JEX_Meter_dev()
{
    // The timer stops before unregistering, as in the v0 meter.
    stopTimer();
    mTaper.reset();
    if (JEX_Context* context = mOwner->getContext(); context != nullptr && mMeterID.isNotEmpty())
        context->unregisterMeter(mOwner, mMeterID);
}

// The dev meter reads no dot type, colours, knee fields, peak size or ignore_max.
void JEX_Meter_dev::readAttributes(juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    if (auto* meter = JEX_Xml::findChild(element, "meter"))
    {
        setMeterID(JEX_Xml::getString(meter, "id"));
        mType = TypeFromName(JEX_Xml::getString(meter, "type"), false);
    }
    ReadImagesAndSteps(element, mType, mClipImages, mMeterImages, mTaper, mReversed, mSteps, mStartOffset,
                       mEndOffset, mPixelsPerStep);
}

void JEX_Meter_dev::updateMeter(const juce::String&, float level, float, bool clipped)
{
    if (level == mLevel && clipped == mLastClipped)
        return;
    mLastClipped = clipped;
    // The taper gets the raw level here, not dB, and the peak is ignored; without a valid taper
    // the level is used as is.
    float v = mTaper && mTaper->isValid() ? static_cast<float>(mTaper->taperValue(level)) : level;
    // Clip state 1 means the tapered level is at or above 1; it is set before clamping so values
    // above 1 still count.
    mClipState = clipped ? (v >= 1.0f ? 1 : 2) : 0;
    // A non-finite value shows as 0, and all others are clamped to 0..1.
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    // mDisplayed holds the highest level since the last paint, which updateImageIndex and paint
    // then reset.
    mDisplayed = std::max(mDisplayed, v);
    mLevel = v;
    repaintMeter();
}

void JEX_Meter_dev::repaintMeter()
{
    if (mType != eMeterType_Needle ||
        !RepaintNeedleFrame(mOwner, mMeterImages, mClipImages, needleFrame(mLevel)))
        mOwner->repaintComponent();
}

int JEX_Meter_dev::needleFrame(double position) const
{
    // A level in 0..1 maps to a frame index with half added before toInt: 31 images and 0.5 give
    // toInt(15.5).
    return JEX_Utils::toInt((mMeterImages.size() - 1) * position + 0.5);
}

bool JEX_Meter_dev::updateImageIndex()
{
    const double step = NeedleStep(mPosition, mDisplayed, mLastStep, cDevNeedleMaxStep);
    mPosition = MoveNeedle(mPosition, mDisplayed, step);
    // Changes are measured in frames, so moves inside one frame stop the animation.
    const bool changed = needleFrame(mPosition) != mLastPaintedFrame || mDisplayed != mLevel;
    if (changed && !isTimerRunning())
        startTimer(JEX_Meter_v0::csFrameMs);
    mLastStep = step;
    mDisplayed = mLevel;
    return changed;
}

int JEX_Meter_dev::barPosition() const
{
    juce::Image* image = mMeterImages.getImageAt(0);
    if (image == nullptr)
        return 0;
    const bool vertical = IsVertical(*image);
    if (mSteps > 0)
    {
        // Nudging by 0.005 lets a level just under a step reach it: 11 steps and 0.995 give 10 *
        // 1.0 = 10, the last step.
        const int s = JEX_Utils::toInt((mSteps - 1) * (mDisplayed + 0.005));
        if (s == 0)
            return 0;
        // The last step fills the image's whole length.
        if (s == mSteps - 1)
            return vertical ? image->getHeight() : image->getWidth();
        return JEX_Utils::toInt(s * mPixelsPerStep + 0.5) + mStartOffset;
    }
    // Without steps the bar length is the level's share of the image's length.
    return JEX_Utils::toInt(mDisplayed * (vertical ? image->getHeight() : image->getWidth()));
}

void JEX_Meter_dev::paint(juce::Graphics& g)
{
    mOwner->prePaint(g);
    if (mOwner->isEnabled())
    {
        juce::Image* image = mMeterImages.getImageAt(0);
        switch (mType)
        {
        case eMeterType_Needle:
        {
            updateImageIndex();
            mLastPaintedFrame = needleFrame(mPosition);
            DrawWhole(g, mMeterImages.getImageAt(mLastPaintedFrame), mMeterImages);
            break;
        }
        case eMeterType_FullRange:
            DrawWhole(g, mMeterImages.getImageAt(needleFrame(mDisplayed)), mMeterImages);
            break;
        case eMeterType_FullOn:
        case eMeterType_Peak:
        {
            const int p = barPosition();
            // A bar of 0 pixels or less draws nothing.
            if (image == nullptr || p <= 0)
                break;
            const int w = image->getWidth(), h = image->getHeight();
            const bool vertical = IsVertical(*image);
            if (mType == eMeterType_FullOn)
            {
                // Reversed full_on bars here fill from the top or right edge by p, unlike v0,
                // which draws the rest of the image past p.
                if (vertical)
                    DrawPart(g, *image, mMeterImages, 0, mReversed ? 0 : h - p, w, p);
                else
                    DrawPart(g, *image, mMeterImages, mReversed ? w - p : 0, 0, p, h);
            }
            else if (vertical)
                DrawPart(g, *image, mMeterImages, 0, mReversed ? p - cSliceSize : h - p, w, cSliceSize);
            else
                DrawPart(g, *image, mMeterImages, mReversed ? w - p : p - cSliceSize, 0, cSliceSize, h);
            break;
        }
        default:
            break;
        }
        DrawClipImage(g, mClipImages, mClipState);
    }
    // As in the v0 meter, a waiting level is taken with a timer tick to paint it.
    if (mDisplayed != mLevel)
    {
        mDisplayed = mLevel;
        if (!isTimerRunning())
            startTimer(JEX_Meter_v0::csFrameMs);
    }
    mOwner->postPaint(g);
}

void JEX_Meter_dev::mouseDown(const juce::MouseEvent& e)
{
    if (mOwner->handleMouseDown(e))
        return;
    // The dev meter never clears as a prototype, so a click clears only when clip images exist.
    ClearClip(mOwner, mClipImages, mMeterID, false, e);
}
