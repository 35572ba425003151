// The phone build's game flow, called from Java on the app's thread: the advertising layer over the
// advertising library that the app's Java side chose, and the engine stepped on the calling thread.
// Relies on a VM installed by JNI_OnLoad (ombrix::OnJavaVmLoad) before the first call.
#pragma once

namespace consumer {

// Initialises Velmora, loads and shows a rewarded video, and steps an engine on the calling thread until
// the advert has closed or a time limit passed. 0 when exactly one verified reward arrived, on this
// thread; otherwise 1, with the reason on stderr.
int PlayRewardedVideo();

}  // namespace consumer
