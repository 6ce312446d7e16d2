#pragma once

#include "triggers/MouseClickPattern.h"

#include <QObject>

#include <functional>
#include <optional>

namespace quorbi {

// X cannot hold back the click that completes a mouse chord, so the program's own windows would
// act on it (a slot launched, a button pressed) while the chord shows the ring. Installed on the
// application, this filter swallows that press inside our windows, and its release and double
// click, by the same rule the chord detector uses: the completing button pressed while the held
// button is down.
class ChordClickFilter : public QObject {
    Q_OBJECT
public:
    // `pattern` gives the chord in force (none: nothing is swallowed); asked at every press.
    explicit ChordClickFilter(std::function<std::optional<triggers::MouseClickPattern>()> pattern,
                              QObject* parent = nullptr);

    // Installs the filter on the application (in front of those installed before) / removes it.
    void install();
    void uninstall();
    ~ChordClickFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<std::optional<triggers::MouseClickPattern>()> m_pattern;
    // The completing button of the press swallowed last, until its release.
    Qt::MouseButtons m_swallowing = Qt::NoButton;
};

} // namespace quorbi
