#pragma once

#include <stddef.h>

// A COM object, if one is held: released and forgotten.
template <class T>
inline void SafeRelease(T*& object) {
    if (object == NULL) return;
    object->Release();
    object = NULL;
}

// A game object made with new, if one is held: released, deleted and forgotten.
template <class T>
inline void ReleaseAndDelete(T*& object) {
    if (object == NULL) return;
    object->Release();
    delete object;
    object = NULL;
}
