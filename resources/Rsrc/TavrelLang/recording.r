# The recording dialog (1067): 1 OK, 2 Cancel, 3 the Record/Stop button, 4 the progress bar,
# 5 the buffer's size and length, 6 what has been recorded, 7 the level meter, 8-10 the rates,
# 11 and 14 grey frames, 12/13 the widths, 15-17 gain and input level (always hidden, the wave
# input offers neither), 18 the meter's label, 19/20 unused, 21 the buffer size slider.
'DLOG' 1067 {
    rect 70 110 346 514
    procid 1
    visible 1
    goaway 0
    items 1067
    title ""
}
'DITL' 1067 lang fr {
    button 244 312 264 392 "OK"
    button 244 220 264 300 "Annuler"
    user 12 60 36 84
    user 16 96 32 392 disabled
    static 40 60 56 392 ""
    static 60 60 76 392 ""
    user 12 12 196 40 disabled
    radio 96 68 112 200 "44100 Hz"
    radio 118 68 134 200 "22050 Hz"
    radio 140 68 156 200 "11025 Hz"
    user 88 60 164 208 disabled
    radio 96 228 112 384 "16 bits"
    radio 118 228 134 384 "8 bits"
    user 88 220 142 392 disabled
    checkbox 146 228 162 384 "Gain automatique"
    static 166 228 182 384 "Niveau d'entrée"
    user 166 300 182 384 disabled
    static 200 4 216 52 "Niveau" disabled
    user 0 0 0 0 disabled
    user 0 0 0 0 disabled
    static 172 60 232 392 "1067"
}
'DITL' 1067 lang us {
    button 244 312 264 392 "OK"
    button 244 220 264 300 "Cancel"
    user 12 60 36 84
    user 16 96 32 392 disabled
    static 40 60 56 392 ""
    static 60 60 76 392 ""
    user 12 12 196 40 disabled
    radio 96 68 112 200 "44100 Hz"
    radio 118 68 134 200 "22050 Hz"
    radio 140 68 156 200 "11025 Hz"
    user 88 60 164 208 disabled
    radio 96 228 112 384 "16 bits"
    radio 118 228 134 384 "8 bits"
    user 88 220 142 392 disabled
    checkbox 146 228 162 384 "Automatic gain"
    static 166 228 182 384 "Input level"
    user 166 300 182 384 disabled
    static 200 4 216 52 "Level" disabled
    user 0 0 0 0 disabled
    user 0 0 0 0 disabled
    static 172 60 232 392 "1067"
}

# The buffer size in kilobytes: a label, the bounds, read-out and end texts.
'POTA' 1067 lang fr { hex { 15 54 61 69 6c 6c 65 20 64 75 20 74 61 6d 70 6f 6e 20 28 4b 6f 29 00 04 10 00 a0 00 00 } }  # Taille du tampon (Ko)
'POTA' 1067 lang us { hex { 10 42 75 66 66 65 72 20 73 69 7a 65 20 28 4b 42 29 00 04 10 00 a0 00 00 } }  # Buffer size (KB)

# The Record button while no recording runs (206, the pause bars, stands for Stop).
'cicn' 214 "record" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wggggggggrrrrrggggggggdk
        wgggggggrrrrrrrgggggggdk
        wggggggrrrrrrrrrggggggdk
        wgggggrrrrrrrrrrrgggggdk
        wgggggrrrrrrrrrrrgggggdk
        wgggggrrrrrrrrrrrgggggdk
        wgggggrrrrrrrrrrrgggggdk
        wgggggrrrrrrrrrrrgggggdk
        wggggggrrrrrrrrrggggggdk
        wgggggggrrrrrrrgggggggdk
        wggggggggrrrrrggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wgggggggggggggggggggggdk
        wddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkk
    }
}
