#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <map>

#include "platform/clipgdi.h"
#include "platform/gdiobj.h"
#include "platform/winshell.h"

using namespace gdiimpl;

namespace {
std::map<UINT, HANDLE>& held() {
    static std::map<UINT, HANDLE> m;
    return m;
}

void release(UINT format, HANDLE h) {
    if (format == CF_ENHMETAFILE)
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(h));
    else
        DeleteObject(h);
}

QClipboard* desktop() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}
} // namespace

bool clipboard_gdi_format(UINT format) {
    return format == CF_BITMAP || format == CF_ENHMETAFILE;
}

HANDLE clipboard_gdi_set(UINT format, HANDLE h) {
    if (format == CF_BITMAP && !object_as<BITMAPOBJ>(h, OBJ_BITMAP)) return nullptr;
    if (format == CF_ENHMETAFILE && !object_as<EMFOBJ>(h, OBJ_ENHMETAFILE)) return nullptr;
    auto it = held().find(format);
    if (it != held().end() && it->second != h) release(format, it->second);
    held()[format] = h;
    if (QClipboard* cb = desktop()) {
        auto* md = new QMimeData;
        if (const QMimeData* old = cb->mimeData())
            for (const QString& f : old->formats())
                md->setData(f, old->data(f));
        if (format == CF_BITMAP) {
            md->setImageData(object_as<BITMAPOBJ>(h, OBJ_BITMAP)->img);
        } else {
            const auto& bytes = object_as<EMFOBJ>(h, OBJ_ENHMETAFILE)->bytes;
            md->setData(QStringLiteral("image/emf"),
                        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        }
        cb->setMimeData(md);
    }
    return h;
}

HANDLE clipboard_gdi_get(UINT format) {
    auto it = held().find(format);
    return it == held().end() ? nullptr : it->second;
}

void clipboard_gdi_empty() {
    for (auto& [f, h] : held())
        release(f, h);
    held().clear();
}
