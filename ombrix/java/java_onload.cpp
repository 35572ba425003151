// The library's JNI_OnLoad, for apps that have none of their own: System.loadLibrary hands the VM to
// the interop here. An app with its own JNI_OnLoad calls ombrix::OnJavaVmLoad from it instead.
#include <jni.h>

#include "ombrix/java/java_virtual_machine.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return ombrix::OnJavaVmLoad(vm); }
