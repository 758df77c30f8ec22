# Shown for one update beside the bar line where a note was refused.
'cicn' 304 "refused note" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'r' 0xDDDD 0x0000 0x0000
    color 'k' 0x0000 0x0000 0x0000
    pixels {
        ..........rrrrrrrrrrrr..........
        .......rrrrrrrrrrrrrrrrrr.......
        .....rrrrrrrrrrrrrrrrrrrrrr.....
        ....rrrrrr............rrrrrr....
        ...rrrrr................rrrrr...
        ..rrrrr................rrrrrrr..
        ..rrrr................rrrrrrrr..
        .rrrr................rrrrr.rrrr.
        .rrrr...............rrrrr..rrrr.
        rrrr...............rrrrr....rrrr
        rrrr..............rrrrr.....rrrr
        rrrr.............rrrrr......rrrr
        rrr.............rrrrr........rrr
        rrr............rrrrr.........rrr
        rrr...........rrrrr..........rrr
        rrr..........rrrrr...........rrr
        rrr.........rrrrr............rrr
        rrr........rrrrr.............rrr
        rrr.......rrrrr..............rrr
        rrrr.....rrrrr..............rrrr
        rrrr....rrrrr...............rrrr
        rrrr...rrrrr................rrrr
        .rrrr.rrrrr................rrrr.
        .rrrrrrrrr.................rrrr.
        ..rrrrrrr.................rrrr..
        ..rrrrrr.................rrrrr..
        ...rrrrr................rrrrr...
        ....rrrrrr............rrrrrr....
        .....rrrrrrrrrrrrrrrrrrrrrr.....
        .......rrrrrrrrrrrrrrrrrr.......
        ..........rrrrrrrrrrrr..........
        ................................
    }
}
