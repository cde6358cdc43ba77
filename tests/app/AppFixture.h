#pragma once
// A whole set of the program's windows on a settings file of the test's
// own, with message boxes and the browser captured instead of shown.
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "app/Main.h"
#include "app/MessageBoxes.h"
#include "app/PuzzleDownload.h"
#include "app/SavedGame.h"
#include "app/Settings.h"
#include "app/UrlOpener.h"

struct TCapturedBox {
    TMessageKind Kind;
    QString Text;
};

class TAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        SetSettingsFile(SettingsFile());
        SetGameFile(Dir.filePath("game.json"));
        SetMessageBox([this](TMessageKind AKind, QWidget*, const QString& AText) {
            Boxes.push_back({AKind, AText});
        });
        SetDownloadMessageBox([this](TDownloadMessage AKind, QWidget*, const QString& AText) {
            DownloadBoxes.push_back({AKind, AText});
        });
        SetUrlOpener([this](const QUrl& AUrl) { Opened.push_back(AUrl); });
        MakeWindows();
    }

    void TearDown() override {
        Form.reset();
        SetMessageBox({});
        SetDownloadMessageBox({});
        SetUrlOpener({});
        SetSettingsFile({});
        SetGameFile({});
    }

    void MakeWindows() {
        Form = std::make_unique<TForm1>();
        // The About box would open modally a second after start and block the test.
        Form->tiAboutUs->stop();
        Form->CreateDialogs();
    }

    QString SettingsFile() const { return Dir.filePath("settings.ini"); }

    QTemporaryDir Dir;
    std::unique_ptr<TForm1> Form;
    std::vector<TCapturedBox> Boxes;
    std::vector<std::pair<TDownloadMessage, QString>> DownloadBoxes;
    std::vector<QUrl> Opened;
};
