// The benchmark's sections; each prints its own figures. main runs each in a process of its
// own, so that one section's memory never counts in another's.
#pragma once

namespace bench {

void frames_section();
void pictures_section();
void playthrough_section();
void memory_section();
// Only the bytes of decoded pictures of the stage that shows most, for bench/window.sh.
void largest_stage_section();

}  // namespace bench
