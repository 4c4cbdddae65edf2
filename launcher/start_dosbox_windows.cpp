#include "start_dosbox.h"

#include <windows.h>

#include <shellapi.h>

int startDosBox() {
    // The system looks in the current folder first, then along its usual program search.
    const HINSTANCE result =
        ShellExecuteA(nullptr, "open", "dosbox.exe", nullptr, nullptr, SW_SHOWNORMAL);
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}
