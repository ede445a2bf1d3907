#pragma once
// Base of the dialogs that exist once: the first one created becomes `instance` (a later copy leaves it
// alone), and `instance` is cleared when that dialog is destroyed.
#include "engine/scene/Component.h"

template <class T>
class SingletonDialog : public eng::Component {
public:
    static inline T* instance = nullptr;

    void Awake() override {
        if (!instance) instance = static_cast<T*>(this);
        OnDialogAwake();
    }
    void OnDestroy() override {
        OnDialogDestroy();
        if (instance == this) instance = nullptr;
    }

protected:
    virtual void OnDialogAwake() {}
    virtual void OnDialogDestroy() {}
};
