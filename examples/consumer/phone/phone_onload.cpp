// The phone library's own JNI_OnLoad: hands the VM to Ombrix's interop, then registers the game's native
// method on its Java class, found through the class loader that loads this library (the app's).
// Relies on ombrix/java (OnJavaVmLoad) and phone_game.h.
#include <jni.h>

#include "ombrix/java/java_virtual_machine.h"
#include "phone_game.h"

namespace {

constexpr const char* kGameClass = "com/consumerstudio/game/ConsumerGame";

jint JNICALL Run(JNIEnv* /*env*/, jclass /*game*/) { return consumer::PlayRewardedVideo(); }

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  const jint version = ombrix::OnJavaVmLoad(vm);
  JNIEnv* env = nullptr;
  if (version == JNI_ERR || vm->GetEnv(reinterpret_cast<void**>(&env), version) != JNI_OK) return JNI_ERR;
  jclass game = env->FindClass(kGameClass);
  if (game == nullptr) return JNI_ERR;  // its NoClassDefFoundError reaches System.load
  const JNINativeMethod run{const_cast<char*>("run"), const_cast<char*>("()I"), reinterpret_cast<void*>(&Run)};
  const jint registered = env->RegisterNatives(game, &run, 1);
  env->DeleteLocalRef(game);
  return registered == JNI_OK ? version : JNI_ERR;
}
