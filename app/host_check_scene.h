// "HostCheck": a small scene that proves the player loop, the log and named messages end to end.
#pragma once

namespace dreamweave {
void RegisterHostCheckScene();
}
