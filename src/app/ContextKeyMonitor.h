#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace quorbi {

// Sees every key press delivered to the program's windows while it lives (an application event
// filter) and hands it to `handler`, which answers whether to swallow it. A key typed while the
// focus widget edits text is never handed over: it belongs to the text.
class ContextKeyMonitor : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const QKeyEvent& event)>;

    explicit ContextKeyMonitor(Handler handler, QObject* parent = nullptr);
    ~ContextKeyMonitor() override;

    // Line and text edits, spin boxes, editable combo boxes and key-sequence edits that take
    // typing.
    static bool editsText(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

} // namespace quorbi
