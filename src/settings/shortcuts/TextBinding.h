#pragma once

#include <QString>

#include <functional>

namespace quorbi {

// A text a view shows and edits but does not own: `read` gives the current value each time the
// view needs it, `write` stores a new one. A host that only shows a value leaves `write` empty.
struct TextBinding {
    std::function<QString()> read;
    std::function<void(const QString&)> write;

    QString value() const { return read ? read() : QString(); }
    void set(const QString& text) const
    {
        if (write)
            write(text);
    }
};

} // namespace quorbi
