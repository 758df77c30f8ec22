# The colour icons of the live playback panel (24 x 24), written by scripts/gen-live-icons:
# change the drawings there.

'cicn' 200 "play" {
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
        wgggggggkgggggggggggggdk
        wgggggggkkkgggggggggggdk
        wgggggggkvvkggggggggggdk
        wgggggggkvvvkkggggggggdk
        wgggggggkvvvvvkgggggggdk
        wgggggggkvvvvvvkkgggggdk
        wgggggggkvvvvvvvvkggggdk
        wgggggggkvvvvvvkkgggggdk
        wgggggggkvvvvvkgggggggdk
        wgggggggkvvvkkggggggggdk
        wgggggggkvvkggggggggggdk
        wgggggggkkkgggggggggggdk
        wgggggggkgggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 201 "playing" {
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
        dddddddddddddddddddddddk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggkgggggggggggggwk
        dgggggggkkkgggggggggggwk
        dgggggggkvvkggggggggggwk
        dgggggggkvvvkkggggggggwk
        dgggggggkvvvvvkgggggggwk
        dgggggggkvvvvvvkkgggggwk
        dgggggggkvvvvvvvvkggggwk
        dgggggggkvvvvvvkkgggggwk
        dgggggggkvvvvvkgggggggwk
        dgggggggkvvvkkggggggggwk
        dgggggggkvvkggggggggggwk
        dgggggggkkkgggggggggggwk
        dgggggggkgggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dwwwwwwwwwwwwwwwwwwwwwww
        kkkkkkkkkkkkkkkkkkkkkkwk
    }
}

'cicn' 202 "fast forward" {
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
        wggggbggggggbgggggggggdk
        wggggbbgggggbbggggggggdk
        wggggbbbbgggbbbbggggggdk
        wggggbbbbbggbbbbbgggggdk
        wggggbbbbbbgbbbbbbggggdk
        wggggbbbbbbbbbbbbbbgggdk
        wggggbbbbbbgbbbbbbggggdk
        wggggbbbbbggbbbbbgggggdk
        wggggbbbggggbbbgggggggdk
        wggggbbgggggbbggggggggdk
        wggggbggggggbgggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 203 "fast forward held" {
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
        dddddddddddddddddddddddk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dggggbggggggbgggggggggwk
        dggggbbgggggbbggggggggwk
        dggggbbbbgggbbbbggggggwk
        dggggbbbbbggbbbbbgggggwk
        dggggbbbbbbgbbbbbbggggwk
        dggggbbbbbbbbbbbbbbgggwk
        dggggbbbbbbgbbbbbbggggwk
        dggggbbbbbggbbbbbgggggwk
        dggggbbbggggbbbgggggggwk
        dggggbbgggggbbggggggggwk
        dggggbggggggbgggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dwwwwwwwwwwwwwwwwwwwwwww
        kkkkkkkkkkkkkkkkkkkkkkwk
    }
}

'cicn' 204 "rewind" {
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
        wggggggggggbggggggbgggdk
        wgggggggggbbgggggbbgggdk
        wgggggggbbbbgggbbbbgggdk
        wggggggbbbbbggbbbbbgggdk
        wgggggbbbbbbgbbbbbbgggdk
        wggggbbbbbbbbbbbbbbgggdk
        wgggggbbbbbbgbbbbbbgggdk
        wggggggbbbbbggbbbbbgggdk
        wggggggggbbbggggbbbgggdk
        wgggggggggbbgggggbbgggdk
        wggggggggggbggggggbgggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 205 "rewind held" {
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
        dddddddddddddddddddddddk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dggggggggggbggggggbgggwk
        dgggggggggbbgggggbbgggwk
        dgggggggbbbbgggbbbbgggwk
        dggggggbbbbbggbbbbbgggwk
        dgggggbbbbbbgbbbbbbgggwk
        dggggbbbbbbbbbbbbbbgggwk
        dgggggbbbbbbgbbbbbbgggwk
        dggggggbbbbbggbbbbbgggwk
        dggggggggbbbggggbbbgggwk
        dgggggggggbbgggggbbgggwk
        dggggggggggbggggggbgggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dwwwwwwwwwwwwwwwwwwwwwww
        kkkkkkkkkkkkkkkkkkkkkkwk
    }
}

'cicn' 206 "pause" {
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
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wggggggkkkgggkkkggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 207 "paused" {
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
        dddddddddddddddddddddddk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dggggggyyygggyyyggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dwwwwwwwwwwwwwwwwwwwwwww
        kkkkkkkkkkkkkkkkkkkkkkwk
    }
}

'cicn' 208 "solo off" {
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
        wggkkkkkkkkkkkkkkkkkggdk
        wgggggggggdgggggggggggdk
        wgggggggggdgggggggggggdk
        wggkkkkkkkdkkkkkkkkkggdk
        wgggggggggdgggggggggggdk
        wgggggggggdgggggggggggdk
        wggkkkkkkkdkkkkkkkkkggdk
        wgggggggggdgggggggggggdk
        wgggggggggdgggggggggggdk
        wggkkkkkdddkkkkkkkkkggdk
        wgggggggdddgggggggggggdk
        wgggggggggggggggggggggdk
        wggkkkkkkkkkkkkkkkkkggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 209 "solo on" {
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
        dddddddddddddddddddddddk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dggggggggrrrrrggggggggwk
        dggggggrrgggggrrggggggwk
        dggkkrrkkkkkkkkkrrkkggwk
        dggggrggggrggggggrggggwk
        dgggrgggggrgggggggrgggwk
        dggkrkkkkkrkkkkkkkrkggwk
        dggrggggggrggggggggrggwk
        dggrggggggrggggggggrggwk
        dggrkkkkkkrkkkkkkkkrggwk
        dggrggggggrggggggggrggwk
        dggrggggggrggggggggrggwk
        dggkrkkkrrrkkkkkkkrkggwk
        dgggrgggrrrgggggggrgggwk
        dggggrgggggggggggrggggwk
        dggkkrrkkkkkkkkkrrkkggwk
        dggggggrrgggggrrggggggwk
        dggggggggrrrrrggggggggwk
        dgggggggggggggggggggggwk
        dgggggggggggggggggggggwk
        dwwwwwwwwwwwwwwwwwwwwwww
        kkkkkkkkkkkkkkkkkkkkkkwk
    }
}
