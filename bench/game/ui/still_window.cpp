// The baseline of the idle window benchmark: the least an SDL program does to keep a still window on
// screen at 60 frames a second, with the software renderer as the game's window uses it: present,
// wait out the frame, repeat. Usage: still_window SECONDS
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("still", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 18, 26, 38, 255);
  SDL_RenderClear(renderer);
  const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
  bool open = true;
  for (Uint64 last = SDL_GetTicks64(); open && last < end; last = SDL_GetTicks64()) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) open = false;
    SDL_RenderPresent(renderer);
    const Uint64 spent = SDL_GetTicks64() - last;
    if (spent < 16) SDL_Delay(Uint32(16 - spent));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
