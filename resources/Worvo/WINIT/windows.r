# The glyphs of the window frames' boxes, normal then pressed (each pressed id is the normal one
# less 1), and the grow box. Drawn scaled into boxes of 16 x 14 pixels (the grow box 16 x 16).

'PICT' -9000 "close" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X..............X
        X...XX....XX...X
        X....XX..XX....X
        X.....XXXX.....X
        X......XX......X
        X.....XXXX.....X
        X....XX..XX....X
        X...XX....XX...X
        X..XX......XX..X
        X..............X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9001 "close pressed" {
    bitmap {
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXX..XXXX..XXXX
        XXXXX..XX..XXXXX
        XXXXXX....XXXXXX
        XXXXXXX..XXXXXXX
        XXXXXX....XXXXXX
        XXXXX..XX..XXXXX
        XXXX..XXXX..XXXX
        XXX..XXXXXX..XXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -8998 "collapse" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X..............X
        X..............X
        X..XXXXXXXXXX..X
        X..XXXXXXXXXX..X
        X..XXXXXXXXXX..X
        X..............X
        X..............X
        X..............X
        X..............X
        X..............X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -8999 "collapse pressed" {
    bitmap {
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXX..........XXX
        XXX..........XXX
        XXX..........XXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -8996 "zoom in" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X..............X
        X..............X
        X....XXXXXX....X
        X....X....X....X
        X....X....X....X
        X....X....X....X
        X....X....X....X
        X....XXXXXX....X
        X..............X
        X..............X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -8997 "zoom in pressed" {
    bitmap {
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXX......XXXXX
        XXXXX.XXXX.XXXXX
        XXXXX.XXXX.XXXXX
        XXXXX.XXXX.XXXXX
        XXXXX.XXXX.XXXXX
        XXXXX......XXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9002 "zoom out" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X..XXXXXXXXXX..X
        X..XXXXXXXXXX..X
        X..X........X..X
        X..X........X..X
        X..X........X..X
        X..X........X..X
        X..X........X..X
        X..X........X..X
        X..X........X..X
        X..XXXXXXXXXX..X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9003 "zoom out pressed" {
    bitmap {
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXX..........XXX
        XXX..........XXX
        XXX.XXXXXXXX.XXX
        XXX.XXXXXXXX.XXX
        XXX.XXXXXXXX.XXX
        XXX.XXXXXXXX.XXX
        XXX.XXXXXXXX.XXX
        XXX.XXXXXXXX.XXX
        XXX.XXXXXXXX.XXX
        XXX..........XXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9004 "grow" {
    bitmap {
        ................
        ................
        ................
        ...XXXXXXX......
        ...X.....X......
        ...X.....X......
        ...X..XXXXXXXX..
        ...X..X..X...X..
        ...X..X..X...X..
        ...XXXXXXX...X..
        ......X......X..
        ......X......X..
        ......X......X..
        ......XXXXXXXX..
        ................
        ................
    }
}


# The default title-bar icon of document windows.
'cicn' -9997 "title icon" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0 0 0
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'b' 0 0 0x8000
    pixels {
        ................
        ..kkkkkkkkkk....
        ..kwwwwwwwwkk...
        ..kwwwwwwwwkwk..
        ..kwbbbbbbwkkkk.
        ..kwwwwwwwwwwwk.
        ..kwbbbbbbbbwwk.
        ..kwwwwwwwwwwwk.
        ..kwbbbbbbbbwwk.
        ..kwwwwwwwwwwwk.
        ..kwbbbbbwwwwwk.
        ..kwwwwwwwwwwwk.
        ..kwwwwwwwwwwwk.
        ..kkkkkkkkkkkkk.
        ................
        ................
    }
    mask {
        ................
        ..XXXXXXXXXX....
        ..XXXXXXXXXXX...
        ..XXXXXXXXXXXX..
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ..XXXXXXXXXXXXX.
        ................
        ................
    }
}
