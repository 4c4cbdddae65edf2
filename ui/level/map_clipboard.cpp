/*
 * Moves map blocks in and out of QMimeData under kMapClipFormat, with the bytes made and checked
 * by encodeMapClip and decodeMapClip. Each clipboard function takes a clipboard and falls back to
 * the application's one when given null.
 */
#include "level/map_clipboard.h"

#include "level/map_clip.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

namespace {

QClipboard* systemOr(QClipboard* clipboard) {
    return clipboard ? clipboard : QApplication::clipboard();
}

} // namespace

QMimeData* mapClipMimeData(const MapBlock& block) {
    const Bytes bytes = encodeMapClip(block);
    auto* data = new QMimeData;
    data->setData(kMapClipFormat,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return data;
}

bool holdsMapClip(const QMimeData* data) {
    return data && data->hasFormat(kMapClipFormat);
}

// Without data or without the format there is nothing to decode; otherwise decodeMapClip alone
// decides whether the bytes make a block.
std::optional<MapBlock> mapBlockFrom(const QMimeData* data) {
    if (!holdsMapClip(data))
        return std::nullopt;
    const QByteArray bytes = data->data(kMapClipFormat);
    return decodeMapClip(
        ByteView(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

void putMapBlock(const MapBlock& block, QClipboard* clipboard) {
    // setMimeData takes over the new object, so nothing here deletes it.
    systemOr(clipboard)->setMimeData(mapClipMimeData(block));
}

bool clipboardHoldsMapClip(QClipboard* clipboard) {
    return holdsMapClip(systemOr(clipboard)->mimeData());
}

std::optional<MapBlock> mapBlockOnClipboard(QClipboard* clipboard) {
    return mapBlockFrom(systemOr(clipboard)->mimeData());
}
