#include "platform/winres.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "platform/lefield.h"
#include "platform/memextent.h"
#include "platform/winbase.h"

namespace {
constexpr long max_library_size = 64L * 1024 * 1024;

struct RESENTRY {
    WORD type;
    WORD id;
    std::string name;
    uint32_t offset;
    uint32_t size;
};

struct RESMODULE {
    std::string path;
    std::unique_ptr<unsigned char[]> data;
    size_t size = 0;
    std::vector<RESENTRY> entries;
};

// A loaded library stays until FreeLibrary, as a process's modules do. The registry itself is
// never torn down, so a lookup made while the program exits still finds what is loaded.
std::mutex& modules_lock = *new std::mutex;
std::set<RESMODULE*>& modules = *new std::set<RESMODULE*>;

RESMODULE* module_of(HMODULE h) {
    std::lock_guard<std::mutex> guard(modules_lock);
    auto* m = reinterpret_cast<RESMODULE*>(h);
    return modules.count(m) ? m : nullptr;
}

// Every offset, size and name in the directory is checked against the file before use.
bool parse_directory(RESMODULE& m) {
    const unsigned char* d = m.data.get();
    size_t n = m.size;
    if (n < 24 || std::memcmp(d, RESFILE_MAGIC, 16) != 0 || get_le32_unsigned(d + 16) != RESFILE_VERSION)
        return false;
    uint32_t count = get_le32_unsigned(d + 20);
    if (count > RESFILE_MAX_ENTRIES) return false;
    size_t pos = 24;
    for (uint32_t i = 0; i < count; ++i) {
        if (pos + 5 > n) return false;
        RESENTRY e;
        e.type = get_le16(d + pos);
        e.id = get_le16(d + pos + 2);
        size_t len = d[pos + 4];
        pos += 5;
        if ((e.id == 0) != (len > 0) || pos + len + 8 > n) return false;
        e.name.assign(reinterpret_cast<const char*>(d + pos), len);
        if (e.name.find('\0') != std::string::npos) return false;
        pos += len;
        e.offset = get_le32_unsigned(d + pos);
        e.size = get_le32_unsigned(d + pos + 4);
        pos += 8;
        if (e.offset > n || e.size > n - e.offset) return false;
        m.entries.push_back(std::move(e));
    }
    return true;
}

bool name_matches(const RESNAME& want, WORD id, const std::string& name) {
    if (want.name) {
        if (want.name[0] == '#') {
            char* end = nullptr;
            long v = std::strtol(want.name + 1, &end, 10);
            return *end == '\0' && end != want.name + 1 && id != 0 && v == id;
        }
        return id == 0 && strcasecmp(want.name, name.c_str()) == 0;
    }
    return id != 0 && id == want.id;
}
} // namespace

HMODULE LoadLibrary(const char* path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto m = std::make_unique<RESMODULE>();
    m->path = path;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && size <= max_library_size && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        m->size = static_cast<size_t>(size);
        m->data.reset(new unsigned char[m->size ? m->size : 1]);
        ok = std::fread(m->data.get(), 1, m->size, f) == m->size;
    }
    std::fclose(f);
    if (!ok || !parse_directory(*m)) {
        SetLastError(ok ? ERROR_BAD_FORMAT : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(modules_lock);
    RESMODULE* raw = m.release();
    modules.insert(raw);
    return reinterpret_cast<HMODULE>(raw);
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard<std::mutex> guard(modules_lock);
    auto* m = reinterpret_cast<RESMODULE*>(module);
    if (!modules.erase(m)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete m;
    return TRUE;
}

HRSRC FindResource(HMODULE module, RESNAME name, RESNAME type) {
    RESMODULE* m = module_of(module);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (type.name) {
        // Only the numbered types are used by the program.
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    bool type_seen = false;
    for (RESENTRY& e : m->entries) {
        if (e.type != type.id) continue;
        type_seen = true;
        if (name_matches(name, e.id, e.name)) return reinterpret_cast<HRSRC>(&e);
    }
    SetLastError(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    RESMODULE* m = module_of(module);
    if (!m || !resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto* e = reinterpret_cast<RESENTRY*>(resource);
    return m->data.get() + e->offset;
}

const void* LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    if (!module_of(module) || !resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return reinterpret_cast<RESENTRY*>(resource)->size;
}

size_t winimpl::resource_extent(const void* p) {
    auto* c = static_cast<const unsigned char*>(p);
    std::lock_guard<std::mutex> guard(modules_lock);
    for (RESMODULE* m : modules) {
        const unsigned char* d = m->data.get();
        if (c < d || c >= d + m->size) continue;
        for (const RESENTRY& e : m->entries)
            if (c >= d + e.offset && c < d + e.offset + e.size) return size_t(d + e.offset + e.size - c);
        return size_t(d + m->size - c);
    }
    return 0;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD n) {
    std::string path;
    if (!module) {
        char buf[4096];
        ssize_t len = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (len < 0) {
            set_last_error_from_errno(errno);
            return 0;
        }
        path.assign(buf, static_cast<size_t>(len));
    } else {
        RESMODULE* m = module_of(module);
        if (!m) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = m->path;
    }
    if (n == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() + 1 > n) {
        std::memcpy(buffer, path.data(), n - 1);
        buffer[n - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return n;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
