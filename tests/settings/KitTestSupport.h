#pragma once

// Shared by the kit and colour-field tests: the pinned font for renders and the artefact folder.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

class PinnedFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_font = QGuiApplication::font();
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    }
    void TearDown() override { QGuiApplication::setFont(m_font); }

    // Renders `widget` into the settings artefacts as `name`.png and returns the image.
    static QImage saveRender(QWidget& widget, const QString& name)
    {
        const QImage image = widget.grab().toImage();
        QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS));
        image.save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS) + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }

private:
    QFont m_font;
};
