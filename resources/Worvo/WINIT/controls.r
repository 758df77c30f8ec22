# The glyphs of the standard controls: check boxes and radio buttons (12 x 12, set and clear),
# and the scroll bars' thumbs and arrows (16 x 16, drawn 15 pixels across the bar; each pressed
# arrow's id is the normal one less 1).

'PICT' -9018 "radio set" {
    bitmap {
        ....XXXX....
        ..XX....XX..
        .X........X.
        .X..XXXX..X.
        X..XXXXXX..X
        X..XXXXXX..X
        X..XXXXXX..X
        X..XXXXXX..X
        .X..XXXX..X.
        .X........X.
        ..XX....XX..
        ....XXXX....
    }
}

'PICT' -9017 "radio clear" {
    bitmap {
        ....XXXX....
        ..XX....XX..
        .X........X.
        .X........X.
        X..........X
        X..........X
        X..........X
        X..........X
        .X........X.
        .X........X.
        ..XX....XX..
        ....XXXX....
    }
}

'PICT' -9016 "check box set" {
    bitmap {
        XXXXXXXXXXXX
        X..........X
        X.X......X.X
        X..X....X..X
        X...X..X...X
        X....XX....X
        X....XX....X
        X...X..X...X
        X..X....X..X
        X.X......X.X
        X..........X
        XXXXXXXXXXXX
    }
}

'PICT' -9015 "check box clear" {
    bitmap {
        XXXXXXXXXXXX
        X..........X
        X..........X
        X..........X
        X..........X
        X..........X
        X..........X
        X..........X
        X..........X
        X..........X
        X..........X
        XXXXXXXXXXXX
    }
}

'PICT' -9005 "vertical thumb" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X..............X
        X..............X
        X...XXXXXXXX...X
        X..............X
        X...XXXXXXXX...X
        X..............X
        X...XXXXXXXX...X
        X..............X
        X...XXXXXXXX...X
        X..............X
        X..............X
        X..............X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9006 "horizontal thumb" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X..............X
        X..............X
        X...X.X.X.X....X
        X...X.X.X.X....X
        X...X.X.X.X....X
        X...X.X.X.X....X
        X...X.X.X.X....X
        X...X.X.X.X....X
        X...X.X.X.X....X
        X...X.X.X.X....X
        X..............X
        X..............X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9007 "up arrow" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X..............X
        X..............X
        X......XX......X
        X.....XXXX.....X
        X....XXXXXX....X
        X...XXXXXXXX...X
        X..XXXXXXXXXX..X
        X.XXXXXXXXXXXX.X
        X..............X
        X..............X
        X..............X
        X..............X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9008 "up arrow pressed" {
    bitmap {
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXX..XXXXXXX
        XXXXXX....XXXXXX
        XXXXX......XXXXX
        XXXX........XXXX
        XXX..........XXX
        XX............XX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9009 "down arrow" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X..............X
        X..............X
        X..............X
        X..............X
        X.XXXXXXXXXXXX.X
        X..XXXXXXXXXX..X
        X...XXXXXXXX...X
        X....XXXXXX....X
        X.....XXXX.....X
        X......XX......X
        X..............X
        X..............X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9010 "down arrow pressed" {
    bitmap {
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XX............XX
        XXX..........XXX
        XXXX........XXXX
        XXXXX......XXXXX
        XXXXXX....XXXXXX
        XXXXXXX..XXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9011 "left arrow" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X........X.....X
        X.......XX.....X
        X......XXX.....X
        X.....XXXX.....X
        X....XXXXX.....X
        X...XXXXXX.....X
        X...XXXXXX.....X
        X....XXXXX.....X
        X.....XXXX.....X
        X......XXX.....X
        X.......XX.....X
        X........X.....X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9012 "left arrow pressed" {
    bitmap {
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXX.XXXXXX
        XXXXXXXX..XXXXXX
        XXXXXXX...XXXXXX
        XXXXXX....XXXXXX
        XXXXX.....XXXXXX
        XXXX......XXXXXX
        XXXX......XXXXXX
        XXXXX.....XXXXXX
        XXXXXX....XXXXXX
        XXXXXXX...XXXXXX
        XXXXXXXX..XXXXXX
        XXXXXXXXX.XXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9013 "right arrow" {
    bitmap {
        XXXXXXXXXXXXXXXX
        X..............X
        X.....X........X
        X.....XX.......X
        X.....XXX......X
        X.....XXXX.....X
        X.....XXXXX....X
        X.....XXXXXX...X
        X.....XXXXXX...X
        X.....XXXXX....X
        X.....XXXX.....X
        X.....XXX......X
        X.....XX.......X
        X.....X........X
        X..............X
        XXXXXXXXXXXXXXXX
    }
}

'PICT' -9014 "right arrow pressed" {
    bitmap {
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXX.XXXXXXXXX
        XXXXXX..XXXXXXXX
        XXXXXX...XXXXXXX
        XXXXXX....XXXXXX
        XXXXXX.....XXXXX
        XXXXXX......XXXX
        XXXXXX......XXXX
        XXXXXX.....XXXXX
        XXXXXX....XXXXXX
        XXXXXX...XXXXXXX
        XXXXXX..XXXXXXXX
        XXXXXX.XXXXXXXXX
        XXXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXXX
    }
}

