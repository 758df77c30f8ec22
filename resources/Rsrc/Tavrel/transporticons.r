# The colour icons of the transport palette (32 x 32) and of the button bar (24 x 24),
# written by scripts/gen-transport-icons: change the drawings there.

'cicn' 134 "stop" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wggggggggkkkkkkkkkkkkkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkrrrrrrrrrrrkggggggggdk
        wggggggggkkkkkkkkkkkkkggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 135 "play" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggkgggggggggggggggggggdk
        wgggggggggkkkgggggggggggggggggdk
        wgggggggggkvvkkgggggggggggggggdk
        wgggggggggkvvvvkggggggggggggggdk
        wgggggggggkvvvvvkkggggggggggggdk
        wgggggggggkvvvvvvvkgggggggggggdk
        wgggggggggkvvvvvvvvkkgggggggggdk
        wgggggggggkvvvvvvvvvvkkgggggggdk
        wgggggggggkvvvvvvvvvvvvkggggggdk
        wgggggggggkvvvvvvvvvvkkgggggggdk
        wgggggggggkvvvvvvvvkkgggggggggdk
        wgggggggggkvvvvvvvkgggggggggggdk
        wgggggggggkvvvvvkkggggggggggggdk
        wgggggggggkvvvvkggggggggggggggdk
        wgggggggggkvvkkgggggggggggggggdk
        wgggggggggkkkgggggggggggggggggdk
        wgggggggggkgggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 140 "play the selection" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wggggggggggggggggggkggggggggggdk
        wggggggggggggggggggkggggggggggdk
        wgggggggggccccckccckcgggggggggdk
        wgggggggggccccckccckcgggggggggdk
        wgggggggggccccckccckcgggggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggccccckccckcgggggggggdk
        wgggggggggccccckckkkcgggggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggccckkkcccccgggggggggdk
        wgggggggggccckkkcccccgggggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggcccccccccccgggggggggdk
        wgggggggggcccccccccccgggggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggcccccccccccgggggggggdk
        wgggggggggcccccccccccgggggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggcccccccccccgggggggggdk
        wgggggggggbgggggggggbgggggggggdk
        wgggggggggbgggggggggbgggggggggdk
        wgggggggggbbbbbbbbbbbgggggggggdk
        wgggggggggbgggggggggbgggggggggdk
        wgggggggggbgggggggggbgggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 141 "play the whole score" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wggggggggggggggggkggggggggggggdk
        wggggggggggggggggkggggggggggggdk
        wggggggggggggggggkggggggggggggdk
        wgggggggggkggggggkggggggggggggdk
        wgggggggggkggggggkggggggggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggkggggggkgggggkggggggdk
        wgggggggggkggggkkkgggggkggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggkggggggggggggkggggggdk
        wgggggggkkkggggggggggggkggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wggggggggggggggggggggkkkggggggdk
        wggggggggggggggggggggkkkggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggkkkkkkkkkkkkkkkkkkkkkkkgggdk
        wgggggggggggggggggggggbgggggggdk
        wgggggggggggggggggggggbbbgggggdk
        wgggggggggggggggggggggbbbbggggdk
        wgggbbbbbbbbbbbbbbbbbbbbbbbgggdk
        wgggggggggggggggggggggbbbbggggdk
        wgggggggggggggggggggggbbggggggdk
        wgggggggggggggggggggggbgggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 148 "metronome on" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggyyyyyyygggggggggggdk
        wgggggggggggyyyyyyygggggggggggdk
        wgggggggggggyyyyyyyygkggggggggdk
        wggggggggggyyyyyyyyygkggggggggdk
        wggggggggggyyyyyyyykkkggggggggdk
        wggggggggggyyyyyyyykkkggggggggdk
        wgggggggggyyyyyyyyykkkggggggggdk
        wgggggggggyyyyyyyyykygggggggggdk
        wgggggggggyyyyyyyykyygggggggggdk
        wgggggggggyyyyyyyykyygggggggggdk
        wgggggggggyyyyyyyykyyyggggggggdk
        wggggggggyyyyyyyykyyyyggggggggdk
        wggggggggyyyyyyyykyyyyggggggggdk
        wggggggggyyyyyyykyyyyyggggggggdk
        wgggggggyyyyyyyykyyyyyygggggggdk
        wgggggggyywwwwwkwwwwwyygggggggdk
        wgggggggyywwwwwkwwwwwyygggggggdk
        wgggggggyywwwwwwwwwwwyygggggggdk
        wgggggggyywwwwwwwwwwwyyyggggggdk
        wggggggyyyyyyyyyyyyyyyyyggggggdk
        wggggggyyyyyyyyyyyyyyyyyggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 149 "metronome off" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggdddddddgggggggggggdk
        wgggggggggggdddddddgggggggggggdk
        wgggggggggggdddkddddggggggggggdk
        wggggggggggddddkddddggggggggggdk
        wggggggggggdddkkkdddggggggggggdk
        wggggggggggdddkkkdddggggggggggdk
        wgggggggggddddkkkddddgggggggggdk
        wgggggggggdddddkdddddgggggggggdk
        wgggggggggdddddkdddddgggggggggdk
        wgggggggggdddddkdddddgggggggggdk
        wgggggggggdddddkddddddggggggggdk
        wggggggggddddddkddddddggggggggdk
        wggggggggddddddkddddddggggggggdk
        wggggggggddddddkddddddggggggggdk
        wgggggggdddddddkdddddddgggggggdk
        wgggggggddwwwwwkwwwwwddgggggggdk
        wgggggggddwwwwwkwwwwwddgggggggdk
        wgggggggddwwwwwwwwwwwddgggggggdk
        wgggggggddwwwwwwwwwwwdddggggggdk
        wggggggdddddddddddddddddggggggdk
        wggggggdddddddddddddddddggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 150 "play every part in turn" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wggggkkkkkkkkkkkkkggggggggggggdk
        wggggkwwwwwwwwwwwkggggggggggggdk
        wggggkwwwwwwwwwwwkggggggggggggdk
        wggggkwwwwwwwwwwwkggggggggggggdk
        wggggkwddkkkkkkkkkkkkkggggggggdk
        wggggkwwwkwwwwwwwwwwwkggggggggdk
        wggggkwwwkwwwwwwwwwwwkggggggggdk
        wggggkwddkwwwwwwwwwwwkggggggggdk
        wggggkwwwkwddkkkkkkkkkkkkkggggdk
        wggggkwwwkwwwkwwwwwwwwwwwkggggdk
        wggggkwwwkwwwkwwwwwwwwwwwkggggdk
        wggggkwwwkwddkwwwwwwwwwwwkggggdk
        wggggkkkkkwwwkwdddddddddwkggggdk
        wggggggggkwwwkwwwwwwwwwwwkggggdk
        wggggggggkwwwkwwwwwwwwwwwkggggdk
        wggggggggkwwwkwdkkkkkkkkwkggggdk
        wggggggggkkkkkwwwwwwwwwwwkggggdk
        wggggggggggggkwwwwwwwwwwwkggggdk
        wggggggggggggkwwkkkkkkkkwkggggdk
        wggggggggggggkwwwwwwwwwwwkggggdk
        wggggggggggggkkkkkkkkkkkkkggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 160 "loop on" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wggggggggggggbbbbbggggggggggggdk
        wggggggggggbbbbbbbbbbgggggggggdk
        wggggggggbbbbgggggbbbbbbggggggdk
        wggggggggbbbgggggggbbbbbbbggggdk
        wgggggggbbbgggggggggbbbbbgggggdk
        wgggggggbbggggggggggbbbbggggggdk
        wggggggbbggggggggggggbbgggggggdk
        wggggggbbggggggggggggbggggggggdk
        wggggggbbgggggggggggggggggggggdk
        wggggggbbgggggggggggggggggggggdk
        wggggggbbgggggggggggggggggggggdk
        wgggggggbbggggggggggggggggggggdk
        wgggggggbbbgggggggggbbbgggggggdk
        wggggggggbbbgggggggbbbggggggggdk
        wggggggggbbbbgggggbbbbggggggggdk
        wggggggggggbbbbbbbbbggggggggggdk
        wggggggggggggbbbbbggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 161 "loop off" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wggggggggggggdddddggggggggggggdk
        wggggggggggddddddddddgggggggggdk
        wggggggggddddgggggddddddggggggdk
        wggggggggdddgggggggdddddddggggdk
        wgggggggdddgggggggggdddddgggggdk
        wgggggggddggggggggggddddggggggdk
        wggggggddggggggggggggddgggggggdk
        wggggggddggggggggggggdggggggggdk
        wggggggddgggggggggggggggggggggdk
        wggggggddgggggggggggggggggggggdk
        wggggggddgggggggggggggggggggggdk
        wgggggggddggggggggggggggggggggdk
        wgggggggdddgggggggggdddgggggggdk
        wggggggggdddgggggggdddggggggggdk
        wggggggggddddgggggddddggggggggdk
        wggggggggggdddddddddggggggggggdk
        wggggggggggggdddddggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 217 "new score" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggkkkkkkkkkkkgggggdk
        wgggggkwwwwwwwkwkgggggdk
        wgggggkwwwwwwwwkkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwdddddddwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwdddddddwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwdddddddwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkkkkkkkkkkkgggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 218 "open" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggkkkkkgggggggggggdk
        wggggkggggkgggggggggggdk
        wgggkggggggkggggggggggdk
        wggkkkkkkkkkkkkkkkkgggdk
        wggkyyyyyyyyyyyyyykgggdk
        wggkyyyyyyyyyyyyyykgggdk
        wggkyyyyyyyyyyyyyykgggdk
        wggkyykkkkkkkkkkkkkkkgdk
        wggkyyyyyyyyyyyyyyykygdk
        wggkyyyyyyyyyyyyyyykggdk
        wggkyyyyyyyyyyyyyykgggdk
        wggkyyyyyyyyyyyyyykgggdk
        wggkyyyyyyyyyyyyykygggdk
        wggyyyyyyyyyyyyyykkgggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 219 "close" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggkkkkkkkkkkkgggggdk
        wgggggkwwwwwwwkwkgggggdk
        wgggggkwwwwwwwwkkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwrrwwwwrrkgggggdk
        wgggggkwwrrwwrrwkgggggdk
        wgggggkwwwrrrrwwkgggggdk
        wgggggkwwwrrrrwwkgggggdk
        wgggggkwwwwrrwwwkgggggdk
        wgggggkwwwrrrrwwkgggggdk
        wgggggkwwrrwwrrwkgggggdk
        wgggggkwwrrwwrrwkgggggdk
        wgggggkwrrwwwwrrkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkwwwwwwwwwkgggggdk
        wgggggkkkkkkkkkkkgggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 220 "save" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggkkkkkkkkkkkkkkkgggdk
        wgggkbbwwwwwwwwwbbkgggdk
        wgggkbbwwwwwwwwwbbkgggdk
        wgggkbbwwwwwwwwwbbkgggdk
        wgggkbbwwwwwwwwwbbkgggdk
        wgggkbbwwwwwwwwwbbkgggdk
        wgggkbbbbbbbbbbbbbkgggdk
        wgggkbbbbbbbbbbbbbkgggdk
        wgggkbbbbbbbbbbbbbkgggdk
        wgggkbbgggggggggbbkgggdk
        wgggkbbgggggkkggbbkgggdk
        wgggkbbgggggkkggbbkgggdk
        wgggkbbgggggkkggbbkgggdk
        wgggkbbgggggkkggbbkgggdk
        wgggkkkgggggggggkkkgggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 221 "print" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggkkkkkkkkkggggggdk
        wggggggkwwwwwwwkggggggdk
        wggggggkwwwwwwwkggggggdk
        wggggggkwwwwwwwkggggggdk
        wggggggkwwwwwwwkggggggdk
        wggggggkwwwwwwwkggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wggkdddddddddddddddkggdk
        wggkdddddddddddddvdkggdk
        wggkdddddddddddddddkggdk
        wggkdddddddddddddddkggdk
        wggkdddkkkkkkkkkdddkggdk
        wggkdddkwwwwwwwkdddkggdk
        wggkkkkkwwwwwwwkkkkkggdk
        wggggggkwwwwwwwkggggggdk
        wggggggkwwwwwwwkggggggdk
        wggggggkkkkkkkkkggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 222 "undo" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggbbbbbgggggggdk
        wgggggggbbbbbbbbbgggggdk
        wggggggbbbbgggbbbbggggdk
        wggggggbbgggggggbbggggdk
        wgggggbbbgggggggbbbgggdk
        wggbbbbbbbbggggggbbgggdk
        wgggbbbbbbgggggggbbgggdk
        wgggbbbbbgggggggggggggdk
        wggggbbbbgggggggggggggdk
        wggggbbbggggggggggggggdk
        wgggggbgggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 223 "cut" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggkgggggggkggggggdk
        wgggggggkgggggkgggggggdk
        wgggggggkgggggkgggggggdk
        wggggggggkgggkggggggggdk
        wggggggggkgggkggggggggdk
        wgggggggggkgkgggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wgggggggggkgkgggggggggdk
        wgggggggggkgkgggggggggdk
        wggggrrrrrgggrrrrrggggdk
        wgggrrgggrrgrrgggrrgggdk
        wgggrgggggrgrgggggrgggdk
        wgggrgggggrgrgggggrgggdk
        wgggrgggggrgrgggggrgggdk
        wgggrrgggrrgrrgggrrgggdk
        wggggrrrrrgggrrrrrggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 224 "copy" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkgggggggggdk
        wggkwwwwwwkwkgggggggggdk
        wggkwwwwwwwkkgggggggggdk
        wggkwwwwwwwwkgggggggggdk
        wggkwwwwwkkkkkkkkkkgggdk
        wggkwwwwwkwwwwwwkwkgggdk
        wggkwwwwwkwwwwwwwkkgggdk
        wggkwwwwwkwwwwwwwwkgggdk
        wggkwwwwwkwwwwwwwwkgggdk
        wggkwwwwwkwwwwwwwwkgggdk
        wggkwwwwwkwwwwwwwwkgggdk
        wggkwwwwwkwwwwwwwwkgggdk
        wggkkkkkkkwwwwwwwwkgggdk
        wggggggggkwwwwwwwwkgggdk
        wggggggggkwwwwwwwwkgggdk
        wggggggggkwwwwwwwwkgggdk
        wggggggggkkkkkkkkkkgggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 225 "paste" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggdddddddggggggggdk
        wggggggdddddddggggggggdk
        wgggkkkdddddddkkkgggggdk
        wgggkyydddddddyykgggggdk
        wgggkyyyyyyyyyyykgggggdk
        wgggkyyyyyyyyyyykgggggdk
        wgggkyyyyykkkkkkkkkkggdk
        wgggkyyyyykwwwwwwkwkggdk
        wgggkyyyyykwwwwwwwkkggdk
        wgggkyyyyykwwwwwwwwkggdk
        wgggkyyyyykwwwwwwwwkggdk
        wgggkyyyyykwwwwwwwwkggdk
        wgggkyyyyykwwwwwwwwkggdk
        wgggkyyyyykwwwwwwwwkggdk
        wgggkyyyyykwwwwwwwwkggdk
        wgggkyyyyykwwwwwwwwkggdk
        wgggkkkkkkkwwwwwwwwkggdk
        wgggggggggkkkkkkkkkkggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 226 "paste merged" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggdddddddggggggggdk
        wggggggdddddddggggggggdk
        wgggkkkdddddddkkkgggggdk
        wgggkyydddddddyykgggggdk
        wgggkyyyyyyyyyyykgggggdk
        wgggkyyyyyyyyyyykgggggdk
        wgggkyyyyyyyyyyykgggggdk
        wgggkyyyyyyyyyvvkgggggdk
        wgggkyyyyyyyyyvvkgggggdk
        wgggkyyyyyyyyyvvkgggggdk
        wgggkyyyyyyyyyvvkgggggdk
        wgggkyyyyyvvvvvvvvvvggdk
        wgggkyyyyyvvvvvvvvvvggdk
        wgggkyyyyyyyyyvvkgggggdk
        wgggkyyyyyyyyyvvkgggggdk
        wgggkyyyyyyyyyvvkgggggdk
        wgggkkkkkkkkkkvvkgggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 227 "colour" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggkkkkkkkkkkkkkkkgggdk
        wgggkrrrrrrgvvvvvvkgggdk
        wgggkrrrrrrgvvvvvvkgggdk
        wgggkrrrrrrgvvvvvvkgggdk
        wgggkrrrrrrgvvvvvvkgggdk
        wgggkrrrrrrgvvvvvvkgggdk
        wgggkrrrrrrgvvvvvvkgggdk
        wgggkgggggggggggggkgggdk
        wgggkbbbbbbgyyyyyykgggdk
        wgggkbbbbbbgyyyyyykgggdk
        wgggkbbbbbbgyyyyyykgggdk
        wgggkbbbbbbgyyyyyykgggdk
        wgggkbbbbbbgyyyyyykgggdk
        wgggkbbbbbbgyyyyyykgggdk
        wgggkkkkkkkkkkkkkkkgggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 228 "clear" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggrrrgggggggrrrggggdk
        wgggggrrrgggggrrrgggggdk
        wggggggrrrgggrrrggggggdk
        wgggggggrrrgrrrgggggggdk
        wgggggggrrrgrrrgggggggdk
        wggggggggrrrrrggggggggdk
        wgggggggggrrrgggggggggdk
        wggggggggrrrrrggggggggdk
        wgggggggrrrgrrrgggggggdk
        wggggggrrrgggrrrggggggdk
        wggggggrrrgggrrrggggggdk
        wgggggrrrgggggrrrgggggdk
        wggggrrrgggggggrrrggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 229 "join repeated notes" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggkkkkkkkgggggggggdk
        wgggggkgggggkgggggggggdk
        wgggggkgggggkgggggggggdk
        wgggggkgggggkggggbggggdk
        wgggggkgggggkggggbbgggdk
        wgggggkgggggkggggbbbggdk
        wgggggkgggggkgbbbbbbbgdk
        wgggggkgggggkggggbbbggdk
        wgggggkgggggkggggbbgggdk
        wgggggkgggggkggggbggggdk
        wgggkkkgggkkkgggggggggdk
        wgggkkkgggkkkgggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 230 "tie or untie" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggkggggggggggkggggdk
        wgggggkggggggggggkggggdk
        wgggggkggggggggggkggggdk
        wgggggkggggggggggkggggdk
        wgggggkggggggggggkggggdk
        wgggggkggggggggggkggggdk
        wgggggkggggggggggkggggdk
        wgggggkggggggggggkggggdk
        wgggggkggggggggggkggggdk
        wgggkbbggggggggkbbggggdk
        wgggkkbggggggggkbkggggdk
        wgggggbbgggggggbbgggggdk
        wggggggbbbgggbbbggggggdk
        wggggggggbbbbbggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 231 "up one semitone" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggggkggggggggggggdk
        wgggggkggkgggggggvggggdk
        wgggggkggkgggggggvvgggdk
        wgggggkggkkkggggvvvgggdk
        wgggggkkkkggggggvvvvggdk
        wgggkkkggkgggggvvvvvggdk
        wgggggkggkgggggvvvvvvgdk
        wgggggkggkkkggggvvvgggdk
        wgggggkkkkggggggvvvgggdk
        wgggkkkggkggggggvvvgggdk
        wgggggkggkggggggvvvgggdk
        wgggggkggkggggggvvvgggdk
        wgggggkgggggggggvvvgggdk
        wgggggggggggggggvvvgggdk
        wgggggggggggggggvvvgggdk
        wgggggggggggggggvvvgggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 232 "down one semitone" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggggkggggggggggggdk
        wgggggkggkggggggrrrgggdk
        wgggggkggkggggggrrrgggdk
        wgggggkggkkkggggrrrgggdk
        wgggggkkkkggggggrrrgggdk
        wgggkkkggkggggggrrrgggdk
        wgggggkggkggggggrrrgggdk
        wgggggkggkkkggggrrrgggdk
        wgggggkkkkggggggrrrgggdk
        wgggkkkggkggggggrrrgggdk
        wgggggkggkgggggrrrrrrgdk
        wgggggkggkgggggrrrrrggdk
        wgggggkgggggggggrrrrggdk
        wgggggggggggggggrrrgggdk
        wggggggggggggggggrrgggdk
        wggggggggggggggggrggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 233 "velocities" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggggggbbbggggggggdk
        wggggggggggbbbggggggggdk
        wggggggggggbbbgggggbbbdk
        wggggggggggbbbgggggbbbdk
        wggggggbbbgbbbgggggbbbdk
        wggggggbbbgbbbgggggbbbdk
        wggggggbbbgbbbgbbbgbbbdk
        wggggggbbbgbbbgbbbgbbbdk
        wggbbbgbbbgbbbgbbbgbbbdk
        wggbbbgbbbgbbbgbbbgbbbdk
        wggbbbgbbbgbbbgbbbgbbbdk
        wggbbbgbbbgbbbgbbbgbbbdk
        wggbbbgbbbgbbbgbbbgbbbdk
        wggbbbgbbbgbbbgbbbgbbbdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 234 "durations" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggkkkggggggggggdk
        wggggggggkkkggggggggggdk
        wgggggggggggggggggggggdk
        wggbggggggggggggggbgggdk
        wggbggggggggggggggbgggdk
        wggbbbbbbbbbbbbbbbbgggdk
        wggbggggggggggggggbgggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 235 "legato" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggggggkggggggggggdk
        wggggggggbbbbbggggggggdk
        wggggkgbbggkggbbgkggggdk
        wggggbbggggkggggbbggggdk
        wggggbgggggkgggggbggggdk
        wgggbkgggggkgggggkbgggdk
        wggggkgggggkgggggkggggdk
        wggggkgggggkgggggkggggdk
        wggggkgggkkkgggggkggggdk
        wggggkgggkkkgggggkggggdk
        wggkkkgggggggggkkkggggdk
        wggkkkgggggggggkkkggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 236 "new staff" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkgggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkgggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkgggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkvvggggdk
        wgggggggggggggggvvggggdk
        wggkkkkkkkkkkkkkvvggggdk
        wgggggggggggggggvvggggdk
        wgggggggggggvvvvvvvvvvdk
        wgggggggggggvvvvvvvvvvdk
        wgggggggggggggggvvggggdk
        wgggggggggggggggvvggggdk
        wgggggggggggggggvvggggdk
        wgggggggggggggggvvggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 237 "fill with rests on" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wggggggkkkkkkkkkggggggdk
        wggggggkkkkkkkkkggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wgggggggggggggggggggggdk
        wgggbbbbbbbbbbbbbbbgggdk
        wggkbcccccccccccccbkggdk
        wgggbcccccccccccccbgggdk
        wgggbcccccccccccccbgggdk
        wggkbbbbbbbbbbbbbbbkggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 238 "fill with rests off" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    color 'v' 0x0000 0x9999 0x0000
    color 'b' 0x0000 0x0000 0xC000
    color 'y' 0xFFFF 0xDDDD 0x3333
    color 'c' 0x3333 0x9999 0xFFFF
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wggggggkkkkkkkkkggggggdk
        wggggggkkkkkkkkkggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}
