#pragma once
/**
 * Ferrow_SyncPopupView<Base, Popup>: a category view (on `Base`) that serves the picture popup named "Sync"
 * of class `Popup` (a Ferrow_ValueImagePopup): it registers the popup class before its layout is read, takes
 * the popup after the read, keeps its face on the "Sync" parameter's value text and builds its menu. The
 * delay and modulation views are its two users. [editor message thread]
 */
#include "Ferrow_ValueImagePopup.h"
#include "JEX_Utils.h"

#include <cstring>

namespace Ferrow
{
template <class Base, class Popup> class Ferrow_SyncPopupView : public Base
{
  public:
    static constexpr const char* csSyncID = "Sync";

    using Base::Base;

    /** The view's Sync popup, null when its layout has none of class `Popup`. */
    Popup* getSyncPopup() const noexcept { return mSyncPopup; }

    /** The content view's update; then, for "Sync", the popup takes the parameter's value text. */
    void updateParameter(const char* id) override
    {
        Base::updateParameter(id);
        if (mSyncPopup != nullptr && id != nullptr && std::strcmp(id, csSyncID) == 0)
            mSyncPopup->updateFromParameter(id);
    }
    /** The Sync popup's menu is its own pictures; every other popup gets the content view's menu. */
    void buildMenu(juce::Component* component, JEX_PopupMenu* menu) override
    {
        if (mSyncPopup != nullptr && component == mSyncPopup)
            mSyncPopup->buildMenu(component, menu);
        else
            Base::buildMenu(component, menu);
    }

  protected:
    /** Before the layout is read: the popup class is made known to the reader (once per process). */
    static void registerSyncPopup() { Popup::Register(); }

    /** After the layout is read: the child named "Sync", when it is a `Popup`, becomes the view's Sync popup
       with the view as its menu delegate and the view's effect-parameters interface. */
    void findSyncPopup()
    {
        mSyncPopup = dynamic_cast<Popup*>(JEX_Utils::findChild(this, csSyncID));
        if (mSyncPopup == nullptr)
            return;
        mSyncPopup->setPopupDelegate(this);
        mSyncPopup->setEffectParameters(this->GetParameters());
    }

  private:
    Popup* mSyncPopup = nullptr;
};
} // namespace Ferrow
