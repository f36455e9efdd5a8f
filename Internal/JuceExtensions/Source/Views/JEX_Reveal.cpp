#include "JEX_Reveal.h"

#include "JEX_Button.h"
#include "JEX_Face_Limits.h"
#include "JEX_Image_Loader.h"
#include "JEX_Utils.h"
#include "JEX_Xml.h"
#include "QVR_CHostServices.h"

#include <limits>
#include <utility>

JEX_Reveal::~JEX_Reveal()
{
    if (mButton != nullptr)
        mButton->removeListener(this);
    // Owns its children and whatever is nested in them.
    JEX_Utils::deleteSubtree(this);
}

void JEX_Reveal::init(juce::String&)
{
    setEditable(false, false);
}

void JEX_Reveal::readAttributes(juce::XmlElement* element)
{
    if (auto* r = JEX_Xml::findChild(element, "reveal"))
    {
        mRevealID = JEX_Xml::getString(r, "id");
        mClosedWidth = JEX_Xml::getInt(r, "width");
        mClosedHeight = JEX_Xml::getInt(r, "height");
    }
    mOpenImage.readAttributes(element, "open");
    mClosedImage.readAttributes(element, "closed");
}

void JEX_Reveal::postCreate()
{
    if (mRevealID.isEmpty())
        return;
    if (auto* button = dynamic_cast<JEX_Button*>(JEX_Utils::findChild(this, mRevealID)))
    {
        mButton = button;
        mOpenWidth = getWidth();
        mOpenHeight = getHeight();
        button->addListener(this);
    }
}

void JEX_Reveal::paint(juce::Graphics& g)
{
    prePaint(g);
    if (mButton != nullptr && mButton->getToggleState())
        mClosedImage.paint(g, this);
    else
        mOpenImage.paint(g, this);
    postPaint(g);
}

bool JEX_Reveal::reveal(bool open)
{
    if (mOpenWidth == 0 || mOpenHeight == 0 || mClosedWidth == 0 || mClosedHeight == 0)
        return true;
    const int width = open ? mOpenWidth : mClosedWidth;
    const int height = open ? mOpenHeight : mClosedHeight;
    const bool resize = getWidth() != width || getHeight() != height;
    if (resize && !dynamicResize(this, width, height))
        return false;
    if (mButton != nullptr)
        mButton->setToggleState(!open, juce::dontSendNotification);
    if (resize)
        repaintComponent();
    return true;
}

namespace
{
/** A size or position worked out in 64 bits, held to what a component takes. */
int Saturated(juce::int64 value)
{
    return static_cast<int>(
        juce::jlimit<juce::int64>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value));
}
} // namespace

bool JEX_Reveal::dynamicResize(juce::Component* comp, int width, int height)
{
    // Every level of the chain changes by the same amounts, the editor's root last. Its new size is worked
    // out in 64 bits and held to the sizes its layout may have before anything moves: layout numbers as large
    // as an int takes cannot overflow on the way.
    const juce::int64 dx = static_cast<juce::int64>(comp->getWidth()) - width;
    const juce::int64 dy = static_cast<juce::int64>(comp->getHeight()) - height;
    const juce::Component* root = comp->getTopLevelComponent();
    const juce::String sizeFault = JEX_Face_Limits::checkSize(root->getWidth() - dx, root->getHeight() - dy);
    if (sizeFault.isEmpty())
        return resizeChain(comp, width, height);
    if (!std::exchange(mToldSizeRefused, true))
        QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError,
                                 "editor reveal \"%s\" stays as it is: the editor's %s",
                                 getName().toRawUTF8(), sizeFault.toRawUTF8());
    return false;
}

bool JEX_Reveal::resizeChain(juce::Component* comp, juce::int64 width, juce::int64 height)
{
    const juce::Rectangle<int> old = comp->getBounds();
    comp->setSize(Saturated(width), Saturated(height));
    juce::Component* parent = comp->getParentComponent();
    if (parent == nullptr)
    {
        // The root's size was checked: it fits an int. Every view has its new size and place now: a face that
        // would cover too much to paint is refused as a host's refusal is, before the host is asked. So is a
        // window grown past what the pictures the loader keeps leave of the sum it paints into with them. A
        // window that does not grow goes whatever they hold: pictures another editor decodes may have taken
        // them past the sum since it was last resized, and a switch back must not be held up by them.
        const juce::int64 oldBytes = juce::int64{old.getWidth()} * old.getHeight() * 4;
        const juce::int64 newBytes = width * height * 4;
        if (JEX_Face_Limits::coveredPixels(*comp) > JEX_Face_Limits::csMaxCoveredPixels)
        {
            if (!std::exchange(mToldCoverageRefused, true))
                QVR_CHostServices::Trace(
                    QVR_CHostServices::cTracePriorityError,
                    "editor reveal \"%s\" stays as it is: the editor's views would cover %s",
                    getName().toRawUTF8(), JEX_Face_Limits::describeCoveragePastMax().toRawUTF8());
        }
        else if (newBytes > oldBytes &&
                 newBytes > JEX_Image_Loader::csMaxHeldBytes - JEX_Image_Loader::keptBytes())
        {
            if (!std::exchange(mToldWindowRefused, true))
                QVR_CHostServices::Trace(
                    QVR_CHostServices::cTracePriorityError,
                    "editor reveal \"%s\" stays as it is: the editor's window would take "
                    "what the pictures and the window hold past %d MiB",
                    getName().toRawUTF8(),
                    static_cast<int>(JEX_Image_Loader::csMaxHeldBytes / (1024 * 1024)));
        }
        else if (mContext == nullptr || mContext->dynamicResize(Saturated(width), Saturated(height)))
            return true;
        comp->setSize(old.getWidth(), old.getHeight());
        return false;
    }
    const juce::int64 dx = old.getWidth() - width;
    const juce::int64 dy = old.getHeight() - height;
    std::vector<Moved> moved;
    moveChildren(comp, parent, dx, dy, moved);
    if (resizeChain(parent, parent->getWidth() - dx, parent->getHeight() - dy))
        return true;
    comp->setSize(old.getWidth(), old.getHeight());
    for (const Moved& m : moved)
        m.component->setTopLeftPosition(m.position);
    return false;
}

void JEX_Reveal::moveChildren(juce::Component* comp, juce::Component* parent, juce::int64 dx, juce::int64 dy,
                              std::vector<Moved>& moved)
{
    for (int i = 0; i < parent->getNumChildComponents(); ++i)
    {
        juce::Component* s = parent->getChildComponent(i);
        if (s == comp)
            continue;
        const juce::Point<int> old = s->getPosition();
        const juce::int64 moveX = dx != 0 && s->getX() > comp->getX() ? dx : 0;
        const juce::int64 moveY = dy != 0 && s->getY() > comp->getY() ? dy : 0;
        if (moveX == 0 && moveY == 0)
            continue;
        moved.push_back({s, old});
        s->setTopLeftPosition(Saturated(old.x - moveX), Saturated(old.y - moveY));
    }
}

void JEX_Reveal::buttonClicked(juce::Button* button)
{
    if (button == nullptr || button != mButton.getComponent())
        return;
    const bool closed = button->getToggleState();
    if (isApplyToAllModifier(getJEXModifiers(juce::ModifierKeys::currentModifiers)) &&
        getParentComponent() != nullptr)
    {
        juce::Array<juce::Component*> siblings;
        for (auto* s : getParentComponent()->getChildren())
            siblings.add(s);
        for (auto* s : siblings)
            if (auto* panel = dynamic_cast<JEX_Reveal*>(s))
                panel->switchTo(closed);
        return;
    }
    switchTo(closed);
}

void JEX_Reveal::switchTo(bool closed)
{
    if (mContext != nullptr && mParameterID.isNotEmpty())
    {
        mContext->setBoolValue(mParameterID, closed);
        return;
    }
    if (!reveal(!closed))
        reveal(closed);
}

void JEX_Reveal::revealView(juce::Component* comp)
{
    for (juce::Component* c = comp != nullptr ? comp->getParentComponent() : nullptr; c != nullptr;
         c = c->getParentComponent())
    {
        auto* panel = dynamic_cast<JEX_Reveal*>(c);
        if (panel == nullptr)
            continue;
        if (panel->mContext != nullptr && panel->mParameterID.isNotEmpty())
            panel->mContext->setBoolValue(panel->mParameterID, false);
        else if (!panel->reveal(true))
            panel->reveal(false);
    }
}
