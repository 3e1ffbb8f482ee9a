// The host's widget object: one class carries every kind's data; the accessors of IDialogWidget
// hand out only what the kind has.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/sdk/dialogs.h"

namespace pm {

class DialogWidget final : public IDialogWidget,
                           public ITextControlData,
                           public ITriStateControlData,
                           public IStringListControlData,
                           public IDropDownListController,
                           public IIntegerControlData,
                           public IBooleanControlData {
 public:
  // `changes` is the dialog's change counter; `view` the panel's view object (panels only).
  DialogWidget(WidgetID id, const WidgetResource& resource, uint64_t* changes, std::unique_ptr<IPMUnknown> view);

  // ISubject
  void AttachObserver(IObserver* observer, const PMIID& protocol) override;
  void DetachObserver(IObserver* observer, const PMIID& protocol) override;
  bool IsAttached(IObserver* observer, const PMIID& protocol) const override;
  // Calls observers directly, before returning, so they may call back into this widget while a
  // setter is still running.
  void Change(const ClassID& change, const PMIID& protocol, void* changed_by) override;

  // IDialogWidget
  WidgetID GetWidgetID() const override { return id_; }
  const WidgetResource& GetResource() const override { return resource_; }
  ITextControlData* TextData() override;
  ITriStateControlData* TriStateData() override;
  IStringListControlData* ListData() override;
  IDropDownListController* ListSelection() override;
  IIntegerControlData* IntegerData() override;
  IBooleanControlData* BooleanData() override;
  CControlView* GetView() override { return view_; }
  void Enable(bool enable) override;
  bool IsEnabled() const override { return enabled_; }
  void Invalidate() override;
  // A panel's view keeps its own count; invalidations_ serves the widgets without one.
  int InvalidationCount() const override { return view_ ? view_->InvalidationCount() : invalidations_; }

  // ITextControlData
  std::string GetString() const override { return text_; }
  void SetString(const std::string& text, bool notify) override;
  // ITriStateControlData
  TriState GetState() const override { return state_; }
  void SetState(TriState state, bool notify) override;
  // IStringListControlData
  void ClearEntries() override;
  void AddEntry(const std::string& text) override;
  int EntryCount() const override { return int(entries_.size()); }
  std::string GetEntry(int index) const override;
  // IDropDownListController
  void Select(int index, bool notify) override;
  int GetSelected() const override { return selected_; }
  // IIntegerControlData
  int GetValue() const override { return value_; }
  void SetValue(int value, bool notify) override;
  // IBooleanControlData
  bool IsTrue() const override { return flag_; }
  void Set(bool value, bool notify) override;

 private:
  // Observer and protocol together are the key for attaching and detaching. The observer is not
  // owned, so it must detach before it is destroyed.
  struct Attachment {
    IObserver* observer;
    PMIID protocol;
  };
  // Counts writes, not differences: setting a text to what it already was raises the counter too.
  void Changed() { ++*changes_; }

  WidgetID id_;
  // A reference, not a copy: the resource must outlive the widget.
  const WidgetResource& resource_;
  // Points to a counter outside the widget, which must be non-null and outlive it, since each
  // setter writes through it.
  uint64_t* changes_;
  std::unique_ptr<IPMUnknown> view_object_;
  // Points into view_object_ and is valid only as long as that is held.
  CControlView* view_ = nullptr;
  std::vector<Attachment> observers_;
  // Starts from the resource and then changes through Enable; the resource itself stays as it was.
  bool enabled_;
  int invalidations_ = 0;
  // In code page 932 when it comes from DialogDriver, which converts on the way in and out.
  std::string text_;
  TriState state_ = kUnselected;
  std::vector<std::string> entries_;
  // Either -1 or a valid index into entries_. AddEntry appends, so an existing selection keeps its
  // meaning.
  int selected_ = -1;
  // Kept within the slider's limits by the constructor and SetValue; for other kinds it stays
  // unused at 0.
  int value_ = 0;
  // True during a push button's click and false again once DialogDriver has released it.
  bool flag_ = false;
};

}  // namespace pm
