// The yardstick for the idle window: an SDL window that only waits for events, nothing else.
#include <SDL.h>

int main() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_RESIZABLE);
    if (!w) return 1;
    for (bool quit = false; !quit;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 1000) && e.type == SDL_QUIT) quit = true;
    }
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
