// The game's native method under the name the JVM looks up by itself, for the phone library that takes
// Ombrix's ready JNI_OnLoad (Ombrix::java_onload) and so registers nothing. Relies on phone_game.h.
#include <jni.h>

#include "phone_game.h"

extern "C" JNIEXPORT jint JNICALL Java_com_consumerstudio_game_ConsumerGame_run(JNIEnv* /*env*/, jclass /*game*/) {
  return consumer::PlayRewardedVideo();
}
