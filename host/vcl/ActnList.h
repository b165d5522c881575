// The action model: actions (a command with a caption, an enabled state, a hint and an image
// that any number of controls share), the action list that groups them with an image list, and
// the links through which a control follows its action.
//
// An action tells its clients of every change: each property setter first offers the new value
// to every link (which passes it on to a client whose own value still matched the action's),
// then calls Change, which raises the link's OnChange; a control's link calls the control's
// ActionChange, where a control takes what it shows from the action (library controls also
// take the image index and the list's images there).
//
// Clicking a control with an action runs the action instead of the control's OnClick, unless
// OnClick is the action's own OnExecute (TControl::ExecuteLinkedAction).
//
// Window descriptions hold actions as nested objects of their list, owned by the form, and
// controls refer to them by name:
//   object ActionList1: TActionList
//     Images = ImageList1
//     object Action1: TAction
//       Caption = '&Open'
//       OnExecute = Action1Execute
//     end
//   end
//   object Button1: TButton
//     Action = Action1
//   end
// Freeing an action clears the Action of every control that uses it; freeing a list frees its
// actions. RegisterActionClasses makes the classes known to the reader.
//
// While the application idles, the actions of the visible controls of its visible forms are
// updated (the list's OnUpdate, else the action's own), so an OnUpdate handler can enable,
// check or hide them. A form's key goes to the ShortCut of its lists' actions after its menu.
#pragma once
#include <memory>
#include <vector>

#include "host/classes/Component.h"
#include "host/vcl/InputTypes.h"

namespace vcl {

class TControl;
class TCustomImageList;
class TMenuItem;
class TStrings;
class TStringList;
class TChangeLink;
class TBasicActionLink;
class TCustomActionList;
class TBasicAction;

// An action list's handler for any of its actions; setting Handled stops the action's own.
using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;

// ---- actions -----------------------------------------------------------------------------------

class TBasicAction : public TComponent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TBasicAction(TComponent* owner);
  // Releases every link first, so each client forgets the action.
  ~TBasicAction() override;

  // Runs OnExecute; false when there is none (or, for TCustomAction, while disabled).
  virtual bool Execute();
  // Runs OnUpdate; false when there is none.
  virtual bool Update();
  // The component that is executing the action (set by TBasicActionLink::Execute for the
  // duration of the call), nullptr otherwise.
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* v);

  int ClientCount() const { return int(FClients.size()); }
  TBasicActionLink* Clients(int index) const;  // EListError when out of range
  void RegisterChanges(TBasicActionLink* link);
  void UnRegisterChanges(TBasicActionLink* link);

  const TNotifyEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(const TNotifyEvent& e);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& e) { FOnChange = e; }

  TNotifyEvent FOnExecute;
  // Raised when the application idles while a visible control uses the action (see above).
  TNotifyEvent OnUpdate;

 protected:
  // OnChange, then every link's Change.
  virtual void Change();
  void Notification(TComponent* component, TOperation operation) override;
  // The links, as a copy (a client may unlink while being told).
  std::vector<TBasicActionLink*> ClientsCopy() const { return FClients; }

 private:
  std::vector<TBasicActionLink*> FClients;
  TComponent* FActionComponent = nullptr;
  TNotifyEvent FOnChange;
};

// An action that lives in an action list.
class TContainedAction : public TBasicAction {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TContainedAction(TComponent* owner);
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return FActionList; }
  // Moves the action into a list (nullptr: out of any).
  void SetActionList(TCustomActionList* list);
  // The position in the list (-1 when in none).
  int Index() const;
  void SetIndex(int index);
  const String& Category() const { return FCategory; }
  void SetCategory(StringView v);

  // The list's OnExecute (or OnUpdate) first: when it handles the action, the action's own
  // handler does not run.
  bool Execute() override;
  bool Update() override;

  // ---- streaming: the list is the parent component ----
  bool HasParent() const override { return FActionList != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;

 private:
  friend class TCustomActionList;
  TCustomActionList* FActionList = nullptr;
  String FCategory;
};

// An action with what controls show of it. A disabled action does not execute.
class TCustomAction : public TContainedAction {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomAction(TComponent* owner);
  ~TCustomAction() override;

  // Updates first (an OnUpdate handler may disable it), then runs while enabled; AutoCheck
  // flips Checked before the handler (in a group it checks, never clears).
  bool Execute() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView v);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  const String& Hint() const { return FHint; }
  void SetHint(StringView v);
  // Index into the action list's Images; -1 for none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // Shown by check boxes and radio buttons as their check, by speed buttons as Down.
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool v) { FAutoCheck = v; }
  // Actions of one list with the same GroupIndex above 0 are checked one at a time: checking
  // one clears the others.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int v);
  // The key (with scShift, scCtrl, scAlt) that runs the action from anywhere in a form that
  // holds its list; 0 for none.
  Word ShortCut() const { return FShortCut; }
  void SetShortCut(Word v);
  // More keys that run the action as ShortCut does, one a line as text ("Ctrl+Y", "F5").
  TStrings* SecondaryShortCuts() const;
  void SetSecondaryShortCuts(TStrings* v);
  // Whether the key is the ShortCut or one of the SecondaryShortCuts.
  bool HasShortCut(Word shortCut) const;

  // The list's images (nullptr without a list or images).
  TCustomImageList* Images() const;

 private:
  String FCaption;
  bool FEnabled = true;
  String FHint;
  int FImageIndex = -1;
  bool FVisible = true;
  bool FChecked = false;
  bool FAutoCheck = false;
  Word FShortCut = 0;
  int FGroupIndex = 0;
  void ClearGroup();  // the others of the group unchecked
  std::unique_ptr<TStringList> FSecondaryShortCuts;  // made when first asked for
};

class TAction : public TCustomAction {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TAction(TComponent* owner) : TCustomAction(owner) {}
};

// ---- action lists ------------------------------------------------------------------------------

// Holds actions in order and the image list their ImageIndex refers to. The actions' owner is
// whoever created them (the form, when read from a description); the list frees them when it
// is freed.
class TCustomActionList : public TComponent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomActionList(TComponent* owner);
  ~TCustomActionList() override;

  int ActionCount() const { return int(FActions.size()); }
  TContainedAction* Actions(int index) const;  // EListError when out of range
  int IndexOf(const TContainedAction* action) const;
  // The action with this name (ignoring case); nullptr when none.
  TContainedAction* FindAction(StringView name) const;

  // Not owned; forgotten when freed. A change of the list or of its images reaches every
  // action's clients.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& e) { FOnChange = e; }
  TNotifyEvent FOnChange;
  // Offered every action of the list before the action's own OnExecute / OnUpdate.
  TActionEvent OnExecute;
  TActionEvent OnUpdate;

  // OnExecute / OnUpdate for an action; true when the handler set Handled.
  virtual bool ExecuteAction(TBasicAction* action);
  virtual bool UpdateAction(TBasicAction* action);
  // Runs the enabled, visible action whose ShortCut is the key; true when one ran.
  bool IsShortCut(Word key, TShiftState shift);

  // ---- streaming ----
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

 protected:
  // OnChange, then every action's Change.
  virtual void Change();
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TContainedAction;
  void ImageListChange(TObject* sender);

  std::vector<TContainedAction*> FActions;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
};

class TActionList : public TCustomActionList {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TActionList(TComponent* owner) : TCustomActionList(owner) {}
};

// ---- links -------------------------------------------------------------------------------------

// Connects a client to an action: the action offers each changed value through the virtual
// setters and raises OnChange after any change.
class TBasicActionLink : public TObject {
 public:
  TBasicActionLink() = default;
  ~TBasicActionLink() override;

  TBasicAction* Action() const { return FAction; }
  virtual void SetAction(TBasicAction* v);
  // Runs the action with `component` as its ActionComponent; false when it did not run.
  virtual bool Execute(TComponent* component = nullptr);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& e) { FOnChange = e; }

  // The values a changing action offers (before it stores them).
  virtual void SetCaption(StringView) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHint(StringView) {}
  virtual void SetImageIndex(int) {}
  virtual void SetVisible(bool) {}
  virtual void SetChecked(bool) {}

 protected:
  friend class TBasicAction;
  // OnChange(action).
  virtual void Change();
  // The action is being freed; the link has already left it.
  virtual void ActionFreed() {}

  TBasicAction* FAction = nullptr;
  TNotifyEvent FOnChange;
};

// The link of a control: a value reaches the control when the control's value still equals
// the action's (so a caption the program changed on the control alone stays).
class TControlActionLink : public TBasicActionLink {
 public:
  explicit TControlActionLink(TControl* client);
  TControl* Client() const { return FClient; }

  bool IsCaptionLinked() const;
  bool IsEnabledLinked() const;
  bool IsHintLinked() const;
  bool IsVisibleLinked() const;
  // Whether `handler` is the action's own OnExecute.
  bool IsOnExecuteLinked(const TNotifyEvent& handler) const;

  void SetCaption(StringView v) override;
  void SetEnabled(bool v) override;
  void SetHint(StringView v) override;
  void SetVisible(bool v) override;
  // A client with a published Checked (or, for speed buttons, Down) follows the action's.
  void SetChecked(bool v) override;

 protected:
  // The client drops the link (and with it its Action).
  void ActionFreed() override;

 private:
  TCustomAction* CustomAction() const;
  TControl* FClient;
};

void RegisterActionClasses();

// Updates the actions of the visible controls under `root` (visible itself); the application
// runs it for its visible forms when it idles.
void UpdateControlActions(TControl* root);
// Updates the actions of a menu's items, hidden ones too (an update may show them); a pop-up
// menu runs it before it shows.
void UpdateMenuItemActions(TMenuItem* item);
// The form's action lists offered a key (TCustomForm::IsShortCut after the menu).
bool IsActionShortCut(TComponent* form, Word key, TShiftState shift);

}  // namespace vcl
