/*
 * Holds the live state of one dialog widget and tells observers about changes to it. A setter
 * stores the new value, raises the change counter shared with the dialog, and only then, if asked
 * to notify, calls Change, so an observer already reads the new value. Change reaches the
 * observers attached for the same protocol. Input limits are applied quietly here: a bad index
 * becomes no selection and a slider value is clamped, with no error.
 */
#include "host/dialogs/dialog_widget.h"

#include <algorithm>

namespace pm {

namespace {
bool Is(const WidgetResource& r, std::initializer_list<WidgetKind> kinds) {
  return std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end();
}
}  // namespace

DialogWidget::DialogWidget(WidgetID id, const WidgetResource& resource, uint64_t* changes,
                           std::unique_ptr<IPMUnknown> view)
    : id_(id), resource_(resource), changes_(changes), view_object_(std::move(view)), enabled_(resource.enabled) {
  // view_ is only a shortcut into view_object_, which stays the owner; it is null without a view
  // object or when that object has no control view.
  view_ = view_object_ ? dynamic_cast<CControlView*>(view_object_->QueryInterface(IID_ICONTROLVIEW)) : nullptr;
  // A slider starts at the allowed value nearest to 0: a range of 10 to 50 starts at 10, -5 to 5
  // at 0.
  if (resource.kind == WidgetKind::kSlider) value_ = std::clamp(0, resource.slider_min, resource.slider_max);
}

// Null and repeated pairs are ignored, so an observer is told once per change; it may attach again
// for another protocol.
void DialogWidget::AttachObserver(IObserver* observer, const PMIID& protocol) {
  if (observer && !IsAttached(observer, protocol)) observers_.push_back({observer, protocol});
}

void DialogWidget::DetachObserver(IObserver* observer, const PMIID& protocol) {
  std::erase_if(observers_, [&](const Attachment& a) { return a.observer == observer && a.protocol == protocol; });
}

bool DialogWidget::IsAttached(IObserver* observer, const PMIID& protocol) const {
  return std::any_of(observers_.begin(), observers_.end(),
                     [&](const Attachment& a) { return a.observer == observer && a.protocol == protocol; });
}

void DialogWidget::Change(const ClassID& change, const PMIID& protocol, void* changed_by) {
  // A copy: an observer may detach (or attach) while it is told.
  const std::vector<Attachment> told = observers_;
  // Asked again for each one: an observer that an earlier one detached may be gone and must not be
  // called. One attached meanwhile waits for the next change.
  for (const Attachment& a : told)
    if (a.protocol == protocol && IsAttached(a.observer, protocol)) a.observer->Update(change, this, protocol, changed_by);
}

ITextControlData* DialogWidget::TextData() {
  return Is(resource_, {WidgetKind::kEditBox, WidgetKind::kMultiLineEdit, WidgetKind::kStaticText}) ? this : nullptr;
}
ITriStateControlData* DialogWidget::TriStateData() {
  return Is(resource_, {WidgetKind::kCheckBox, WidgetKind::kRadioButton}) ? this : nullptr;
}
IStringListControlData* DialogWidget::ListData() { return Is(resource_, {WidgetKind::kDropDown}) ? this : nullptr; }
IDropDownListController* DialogWidget::ListSelection() {
  return Is(resource_, {WidgetKind::kDropDown}) ? this : nullptr;
}
IIntegerControlData* DialogWidget::IntegerData() { return Is(resource_, {WidgetKind::kSlider}) ? this : nullptr; }
IBooleanControlData* DialogWidget::BooleanData() { return Is(resource_, {WidgetKind::kPushButton}) ? this : nullptr; }

void DialogWidget::Enable(bool enable) {
  // Setting the same state does not count as a change, unlike in the value setters.
  if (enabled_ == enable) return;
  enabled_ = enable;
  Changed();
}

void DialogWidget::Invalidate() {
  // Counted on one side only, the same side InvalidationCount reads.
  if (view_)
    view_->Invalidate();
  else
    ++invalidations_;
  Changed();
}

void DialogWidget::SetString(const std::string& text, bool notify) {
  text_ = text;
  Changed();
  if (notify) Change(kTextChangeStateMessage, IID_ITEXTCONTROLDATA, nullptr);
}

void DialogWidget::SetState(TriState state, bool notify) {
  state_ = state;
  Changed();
  if (notify)
    Change(state == kSelected ? kTrueStateMessage : kFalseStateMessage, IID_ITRISTATECONTROLDATA, nullptr);
}

void DialogWidget::ClearEntries() {
  entries_.clear();
  // The old index would point into entries that no longer exist. No message is sent for this.
  selected_ = -1;
  Changed();
}

void DialogWidget::AddEntry(const std::string& text) {
  entries_.push_back(text);
  Changed();
}

std::string DialogWidget::GetEntry(int index) const {
  return index >= 0 && index < EntryCount() ? entries_[size_t(index)] : std::string();
}

void DialogWidget::Select(int index, bool notify) {
  // Any index outside the list means no selection, stored as -1; the message is still sent if
  // asked for.
  selected_ = index >= 0 && index < EntryCount() ? index : -1;
  Changed();
  if (notify) Change(kPopupChangeStateMessage, IID_ISTRINGLISTCONTROLDATA, nullptr);
}

void DialogWidget::SetValue(int value, bool notify) {
  // std::clamp needs its limits in order. If slider_max is below slider_min, the upper limit
  // becomes slider_min and the value is pinned there.
  value_ = std::clamp(value, resource_.slider_min, std::max(resource_.slider_min, resource_.slider_max));
  Changed();
  if (notify) Change(kValueChangeStateMessage, IID_IINTEGERCONTROLDATA, nullptr);
}

void DialogWidget::Set(bool value, bool notify) {
  flag_ = value;
  Changed();
  // Only the press is announced; a change to false sends nothing even with notify set.
  if (notify && value) Change(kTrueStateMessage, IID_IBOOLEANCONTROLDATA, nullptr);
}

}  // namespace pm

// Lets an observer get from the subject it was told about to the widget; null if the subject is
// null or not a widget.
IDialogWidget* WidgetOfSubject(ISubject* subject) { return dynamic_cast<IDialogWidget*>(subject); }
