#pragma once
// A frame with the settings dialog in a folder of its own, with scripted dialogs and a clipboard
// in memory: the start most frame tests share.
#include "Clipboard.h"
#include "ScriptedModalUI.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"
#include "Unit_FormMain.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SetModalUI(&UI);
    SetClipboard(&Clip);
    Frame = std::make_unique<TFormMain>();
    Frame->FormCreate(Dir.filePath("Tumbel2"));
    Settings = std::make_unique<TDialogSettings>();
  }
  // Unsaved radiograms would ask at the frame's end; a test's own windows go before this.
  void TearDown() override {
    if (Frame)
      for (TFormChild* child : Frame->Children())
        child->Modified = false;
    Settings.reset();
    Frame.reset();
    SetClipboard(nullptr);
    SetModalUI(nullptr);
  }

  QTemporaryDir Dir;
  TScriptedModalUI UI;
  TMemoryClipboard Clip;
  std::unique_ptr<TFormMain> Frame;
  std::unique_ptr<TDialogSettings> Settings;
};
