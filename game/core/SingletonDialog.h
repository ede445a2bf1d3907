#pragma once
// Base of the dialogs that exist at most once. Instance() builds the dialog on first use from the
// template named after the type (T::TypeName), as a hidden child of the "DialogCanvas" node, and keeps
// it across scene changes. Once the dialog is destroyed, _Instance reads none and the next Instance()
// builds a new one.
//
//   class SpinWheelDialog : public SingletonDialog<SpinWheelDialog> {
//   public:
//       static constexpr const char* TypeName = "SpinWheelDialog";
//   };
//   SpinWheelDialog::Instance()->Show();
//
// `instance` reads the dialog without building it (null before the first one is built and from the
// moment it is destroyed), for code that only talks to the dialog when it is there:
//
//   if (NoticeUI::instance) NoticeUI::instance->OpenNotice(text, title);
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

template <class T>
class SingletonDialog : public eng::Component {
public:
    static inline eng::Handle<T> _Instance;

    // The one dialog, built hidden on first call. Null (and a log line) when the template or the
    // dialog layer is missing or the template has no T on its root.
    static T* Instance() {
        if (T* existing = _Instance.Get()) return existing;
        eng::Engine* engine = eng::Engine::Current();
        const std::string typeName = T::TypeName;
        if (!engine) {
            eng::Log::Error("SingletonDialog", "no engine to build " + typeName);
            return nullptr;
        }
        eng::Node* canvas = engine->Find("DialogCanvas");
        if (!canvas) {
            eng::Log::Error("SingletonDialog", "no \"DialogCanvas\" to hold " + typeName);
            return nullptr;
        }
        eng::Node* copy = engine->Instantiate(typeName, canvas);
        if (!copy) return nullptr;  // the template registry has logged it
        // The three dialogs created last stay drawn above the new one.
        const size_t count = canvas->childCount();
        if (count >= 4) copy->SetSiblingIndex(static_cast<int>(count - 4));
        copy->SetActive(false);
        T* dialog = copy->GetComponent<T>();
        if (!dialog) {
            eng::Log::Error("SingletonDialog", "template \"" + typeName + "\" has no " + typeName + " on its root");
            engine->Destroy(copy);
            return nullptr;
        }
        _Instance = dialog;
        engine->DontDestroyOnLoad(copy);
        return dialog;
    }

    static bool HasInstance() { return static_cast<bool>(_Instance); }

    // What `instance` is: a view of _Instance that reads like a pointer.
    struct InstanceView {
        operator T*() const { return _Instance.Get(); }
        T* operator->() const { return _Instance.Get(); }
    };
    static constexpr InstanceView instance{};

    void Show() { node()->SetActive(true); }
    void Hide() { node()->SetActive(false); }
    bool IsShown() const { return node()->activeInHierarchy(); }

    void Awake() override {
        if (!_Instance) _Instance = static_cast<T*>(this);
        OnDialogAwake();
    }
    void OnDestroy() override {
        OnDialogDestroy();
        if (!_Instance) _Instance.Reset();
    }

protected:
    virtual void OnDialogAwake() {}
    virtual void OnDialogDestroy() {}
};
