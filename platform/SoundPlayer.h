#pragma once

// Asynchronous wave playback: starts the sound and returns; a new sound
// replaces the one playing. A missing file or no audio device is silent.
void PlaySoundAsync(const char* file);
