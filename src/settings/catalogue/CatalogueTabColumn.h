#pragma once

class QString;
class QVBoxLayout;
class QWidget;

namespace quorbi {

class ConfigViewModel;
class IconSizeBar;

// The column the catalogue pages (Apps, Files, Folders) are built in: the loading placeholder
// while there is no catalogue model, else the header card, the page's grid and the bar that
// sizes the grid's tiles, kept in step with the model both ways.
class CatalogueTabColumn {
public:
    explicit CatalogueTabColumn(QWidget* page);

    QVBoxLayout* layout() const { return m_column; }

    void addPlaceholder();
    void addHeader(const QString& title, const QString& text);
    IconSizeBar* addIconSizeBar(ConfigViewModel& catalogue, double (ConfigViewModel::*scale)() const,
                                void (ConfigViewModel::*updateScale)(double), void (ConfigViewModel::*scaleChanged)());

private:
    QWidget* m_page;
    QVBoxLayout* m_column;
};

} // namespace quorbi
