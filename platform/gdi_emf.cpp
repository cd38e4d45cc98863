// Enhanced metafiles: a metafile DC records through EMFWRITER; closing it gives the metafile, written
// to its file (beside the old one first, then renamed into place) when it was created with a name.
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

#include "platform/emfwriter.h"
#include "platform/gdiobj.h"
#include "platform/winobj.h"

using namespace gdiimpl;

namespace gdiimpl {
// Defined in platform/gdi_objects.cpp; the signature here must match it. It destroys the DCOBJ, so
// pointers obtained from dc() dangle afterwards.
bool remove_dc(HDC hdc);
}

namespace {

struct EMFDCINFO {
    std::string file;
};
std::map<DCOBJ*, EMFDCINFO>& pending_files() {
    static std::map<DCOBJ*, EMFDCINFO> m;
    return m;
}

// A short write counts as failure. Without a successful commit() an existing file at this path
// keeps its old contents.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    QSaveFile f(QString::fromLocal8Bit(path.c_str()));
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

HENHMETAFILE make_emf(std::vector<uint8_t> bytes) {
    auto o = std::make_shared<EMFOBJ>();
    o->bytes = std::move(bytes);
    return static_cast<HENHMETAFILE>(add_object(o));
}

// Checks the header only, not the records behind it. The sizes must nest as 88 <= nsize <= bytes
// <= size: with size 1000, nsize 108 and bytes 900 pass, while bytes 100 fails. memcpy is used
// because the data may be unaligned.
bool valid_emf(const BYTE* data, size_t size) {
    if (!data || size < 88) return false;
    DWORD type, nsize, sig, bytes;
    std::memcpy(&type, data, 4);
    std::memcpy(&nsize, data + 4, 4);
    std::memcpy(&sig, data + 40, 4);
    std::memcpy(&bytes, data + 48, 4);
    return type == EMR_HEADER && sig == ENHMETA_SIGNATURE && nsize >= 88 && nsize <= size && bytes <= size &&
           bytes >= nsize;
}

} // namespace

HDC CreateEnhMetaFile(HDC ref, LPCSTR file, const RECT* frame, LPCSTR description) {
    HDC owned = nullptr;
    if (!ref) ref = owned = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc(ref)) return nullptr;
    // The capabilities are copied out now, so the reference DC is not needed once recording starts
    // and a temporary one can go at once.
    std::map<int, int> caps;
    for (int i = 0; i <= 121; i += 1)
        caps[i] = GetDeviceCaps(ref, i);
    if (owned) DeleteDC(owned);
    std::string desc;
    if (description) { // two texts, each ended by a zero, then a further zero
        // "A\0B\0\0" is kept as "A\0B\0": the last zero is pushed, recognised as the second in a
        // row and popped. An empty description ends at its first zero.
        for (size_t i = 0; i < 1024; ++i) {
            desc.push_back(description[i]);
            if (description[i] == 0 && i > 0 && description[i - 1] == 0) {
                desc.pop_back();
                break;
            }
            if (description[i] == 0 && i == 0) break;
        }
    }
    // An unusable target is refused here, before any DC exists, rather than after the whole
    // drawing has been recorded.
    if (file) {
        QFileInfo fi(QString::fromLocal8Bit(file));
        QFileInfo dir(fi.absolutePath());
        if (!dir.isDir() || !dir.isWritable() || (fi.exists() && !fi.isWritable())) return nullptr;
    }
    auto d = std::make_unique<DCOBJ>();
    d->kind = DCOBJ::Metafile;
    reset_state(*d);
    d->emf = std::make_unique<EMFWRITER>(caps, frame, desc);
    // Taken before the move; the heap object stays at this address, which serves as the key in
    // pending_files().
    DCOBJ* raw = d.get();
    HDC h = add_dc(std::move(d));
    if (file) pending_files()[raw] = EMFDCINFO{file};
    return h;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    DCOBJ* d = dc(hdc);
    if (!d || d->kind != DCOBJ::Metafile || !d->emf) return nullptr;
    // The writer belongs to the DC, so its bytes must be taken before remove_dc() destroys both.
    std::vector<uint8_t> bytes = d->emf->finish();
    std::string file;
    auto it = pending_files().find(d);
    if (it != pending_files().end()) {
        file = it->second.file;
        // The key is an address that a later DCOBJ may get again, so the entry goes before the DC
        // does.
        pending_files().erase(it);
    }
    remove_dc(hdc);
    // If writing fails the caller gets null, and hdc is gone all the same.
    if (!file.empty() && !write_file(file, bytes)) return nullptr;
    return make_emf(std::move(bytes));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE emf) {
    if (!object_as<EMFOBJ>(emf, OBJ_ENHMETAFILE)) return FALSE;
    return DeleteObject(emf);
}

// A null buffer asks for the size needed; one that is too small gets 0 and nothing is copied.
UINT GetEnhMetaFileBits(HENHMETAFILE emf, UINT size, BYTE* out) {
    auto o = object_as<EMFOBJ>(emf, OBJ_ENHMETAFILE);
    if (!o) return 0;
    if (!out) return UINT(o->bytes.size());
    if (size < o->bytes.size()) return 0;
    std::memcpy(out, o->bytes.data(), o->bytes.size());
    return UINT(o->bytes.size());
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    if (!valid_emf(data, size)) return nullptr;
    DWORD bytes;
    std::memcpy(&bytes, data + 48, 4);
    // The header's own byte count decides the length, so data after the metafile is dropped.
    return make_emf(std::vector<uint8_t>(data, data + bytes));
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE emf, LPCSTR file) {
    auto o = object_as<EMFOBJ>(emf, OBJ_ENHMETAFILE);
    if (!o) return nullptr;
    if (file && !write_file(file, o->bytes)) return nullptr;
    return make_emf(o->bytes);
}

UINT GetEnhMetaFileHeader(HENHMETAFILE emf, UINT size, ENHMETAHEADER* out) {
    auto o = object_as<EMFOBJ>(emf, OBJ_ENHMETAFILE);
    if (!o || o->bytes.size() < sizeof(ENHMETAHEADER)) return 0;
    if (!out) return UINT(sizeof(ENHMETAHEADER));
    if (size < sizeof(ENHMETAHEADER)) return 0;
    std::memcpy(out, o->bytes.data(), sizeof(ENHMETAHEADER));
    return UINT(sizeof(ENHMETAHEADER));
}
