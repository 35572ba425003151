// The app as the platform sees it: its data folder, device identifier, quitting, frame pacing settings
// and whether the player loop runs. Set by the host at start-up; read on the main thread.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API Application {
 public:
  // The per-user folder where the app keeps its files (the save file, the log).
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);

  // A stable identifier of this machine and user, derived by hashing; empty when none is known.
  static const std::string& deviceUniqueIdentifier();
  static void SetDeviceUniqueIdentifier(std::string id);
  // The identifier for a raw machine id and user name: a SHA-256 hex digest of "<salt><machine>:<user>",
  // never the raw id; the program's salt keeps two programs' ids apart. Empty when the machine id is empty.
  static std::string DeriveDeviceId(std::string_view salt, std::string_view machineId, std::string_view user);

  // Asks the host to end the program after the current frame.
  static void Quit();
  static bool isQuitRequested();

  // True between the first scene load and the engine's shutdown.
  static bool isPlaying();

  // Something the platform shows over the app covers it (a full-screen advert): as a phone pauses the
  // activity beneath, game time stands still (Time::timeScale 0, restored after) and the app's input is
  // captured (Input::SetCaptured). Covering twice is covering once.
  static void SetCovered(bool covered);
  static bool isCovered();
  // The app went to the background (another app in front, the screen off; on the desktop the window
  // minimised or without focus) or came back: the host reports it, and every change runs the listeners
  // at once, in the order added (the save is written, sounds and adverts pause). Main thread.
  static void SetInBackground(bool background);
  static bool isInBackground();
  // Answers an id for RemoveBackgroundListener; a listener may remove itself while it runs.
  static int AddBackgroundListener(std::function<void(bool background)> listener);
  static void RemoveBackgroundListener(int id);
  // Frame pacing wishes the host honours: frames per second (-1: platform default) and vertical sync
  // (0: off, 1: every blank).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int vSyncCount();
  static void SetVSyncCount(int count);

 private:
  friend class Engine;
  static void ResetForEngine();
  static void SetPlaying(bool playing);
};

}  // namespace ombrix
