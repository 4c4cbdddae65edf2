/*
 * Turns a key event into the action an image page should take, or None for keys the page leaves
 * alone. Fixed keys are matched first, each with its exact modifier set; any other key counts only
 * without modifiers, as a drawing tool's letter.
 */
#include "common/image_keys.h"

#include "app/image_commands.h"
#include "image/draw_tools.h"

#include <QKeyEvent>

ImagePageKey imagePageKey(const QKeyEvent* event) {
    // Only Ctrl, Shift and Alt are compared, so other flags such as the keypad modifier never stop
    // a match.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool plain = mods == Qt::NoModifier, control = mods == Qt::ControlModifier;
    auto command = [](int id) { return ImagePageKey{ImagePageKey::Command, id}; };
    switch (event->key()) {
    case Qt::Key_Escape:
        return plain ? ImagePageKey{ImagePageKey::CancelTool} : ImagePageKey{};
    case Qt::Key_Delete:
        return plain ? ImagePageKey{ImagePageKey::ClearSelection} : ImagePageKey{};
    case Qt::Key_Home:
        return plain ? ImagePageKey{ImagePageKey::First} : ImagePageKey{};
    case Qt::Key_End:
        return plain ? ImagePageKey{ImagePageKey::Last} : ImagePageKey{};
    case Qt::Key_Z:
        if (control)
            return command(imagecmd::Undo);
        return mods == (Qt::ControlModifier | Qt::ShiftModifier) ? command(imagecmd::Redo)
                                                                 : ImagePageKey{};
    case Qt::Key_Y:
        return control ? command(imagecmd::Redo) : ImagePageKey{};
    case Qt::Key_C:
        return control ? command(imagecmd::Copy) : ImagePageKey{};
    case Qt::Key_X:
        return control ? command(imagecmd::Cut) : ImagePageKey{};
    case Qt::Key_V:
        return control ? command(imagecmd::Paste) : ImagePageKey{};
    default:
        break;
    }
    if (!plain)
        return {};
    // Each tool's single-letter command key is turned into a Qt key by its offset from 'A', so a
    // key of "P" matches Key_A + 15, which is Key_P.
    for (int tool = 0; tool < kDrawToolCount; ++tool) {
        const std::string key = imageCommandKey(commandOfDrawTool(tool));
        if (key.size() == 1 && event->key() == Qt::Key_A + (key[0] - 'A'))
            return command(commandOfDrawTool(tool));
    }
    return {};
}
