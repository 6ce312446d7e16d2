#pragma once

// GIO's headers name struct members "signals", which Qt defines as a keyword macro; they are
// included with the macro lifted. Owners for the GLib values this layer handles.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <unistd.h>

#include <memory>

namespace quorbi::workspace {

struct GObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// A GList of GObjects, each unreferenced with the list.
struct GObjectListDeleter {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using GListPtr = std::unique_ptr<GList, GObjectListDeleter>;

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GStrvDeleter {
    void operator()(gchar** strings) const { g_strfreev(strings); }
};
using GStrvPtr = std::unique_ptr<gchar*, GStrvDeleter>;

struct GErrorDeleter {
    void operator()(GError* error) const
    {
        if (error)
            g_error_free(error);
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GKeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileDeleter>;

inline QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

inline QString errorText(const GError* error)
{
    return error ? QString::fromUtf8(error->message) : QString();
}

// The executable a TryExec key or a terminal setting names: an absolute path to an executable
// file, or a bare name found on PATH; empty when there is none. A relative path is not
// resolved against whatever the working folder happens to be.
inline QString findProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        if (info.isFile() && access(QFile::encodeName(program).constData(), X_OK) == 0)
            return program;
        return {};
    }
    if (program.contains(u'/'))
        return {};
    GCharPtr found(g_find_program_in_path(program.toUtf8().constData()));
    return fromUtf8(found.get());
}

} // namespace quorbi::workspace
