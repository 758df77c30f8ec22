# The mode palette's buttons (6000, items 34 x 30): note entry, eraser, selection, the
# magnification and listening, raised and pressed.

'cicn' 169 "note entry" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggbbggggggggggggdk
        wgggggggggggggggggbgbgggggggggggdk
        wgggggggggggggggggbggbggggggggggdk
        wgggggggggggggggggbgggbgggggggggdk
        wgggggggggggggggggbgggbgggggggggdk
        wgggggggggggggggggbggggbggggggggdk
        wgggggggggggggggggbgggggbgggggggdk
        wgggggggggggggggggbgggggggggggggdk
        wgggggggggggggggggbgggggggggggggdk
        wgggggggggggggggggbgggggggggggggdk
        wgggggggggggggggggbgggggggggggggdk
        wgggggggggggggggggbgggggggggggggdk
        wgggggggggggggggggbgggggggggggggdk
        wggggggggggggbbbggbgggggggggggggdk
        wggggggggggbbbbbbbbgggggggggggggdk
        wgggggggggbbbbbbbbbgggggggggggggdk
        wgggggggggbbbbbbbbbgggggggggggggdk
        wgggggggggbbbbbbbbbgggggggggggggdk
        wggggggggggbbbbbbbggggggggggggggdk
        wggggggggggggbbbggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 170 "note entry chosen" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        ddddddddddddddddddddddddddddddddwk
        dgggggggggggggggggggggggggggggggwk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssbbssssssssssswk
        dgsssssssssssssssssbsbsssssssssswk
        dgsssssssssssssssssbssbssssssssswk
        dgsssssssssssssssssbsssbsssssssswk
        dgsssssssssssssssssbsssbsssssssswk
        dgsssssssssssssssssbssssbssssssswk
        dgsssssssssssssssssbsssssbsssssswk
        dgsssssssssssssssssbsssssssssssswk
        dgsssssssssssssssssbsssssssssssswk
        dgsssssssssssssssssbsssssssssssswk
        dgsssssssssssssssssbsssssssssssswk
        dgsssssssssssssssssbsssssssssssswk
        dgsssssssssssssssssbsssssssssssswk
        dgssssssssssssbbbssbsssssssssssswk
        dgssssssssssbbbbbbbbsssssssssssswk
        dgsssssssssbbbbbbbbbsssssssssssswk
        dgsssssssssbbbbbbbbbsssssssssssswk
        dgsssssssssbbbbbbbbbsssssssssssswk
        dgssssssssssbbbbbbbssssssssssssswk
        dgssssssssssssbbbssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 171 "eraser" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wggggggggggggggggkggggggggggggggdk
        wgggggggggggggggkpkgggggggggggggdk
        wggggggggggggggkpgpkggggggggggggdk
        wgggggggggggggkpgpgpkgggggggggggdk
        wggggggggggggkpgpgpgpkggggggggggdk
        wgggggggggggkrgpgpgpgpkgggggggggdk
        wgggggggggggkgrgpgpgpgpkggggggggdk
        wggggggggggkgrgrgpgpgpgpkgggggggdk
        wgggggggggkgrgrgrgpgpgpgpkggggggdk
        wggggggggkgrgrgrgrgpgpgpkpggggggdk
        wgggggggkgrgrgrgrgrgpgpkpgggggggdk
        wggggggggkgrgrgrgrgrgpkpggggggggdk
        wgggggggggkgrgrgrgrgrkpgggggggggdk
        wggggggggggkgrgrgrgrkrggggggggggdk
        wgggggggggggkgrgrgrgkgggggggggggdk
        wggggggggggggkgrgrgkggggggggggggdk
        wgggggggggggggkgrgkgggggggggggggdk
        wggggggggggggggkgkggggggggggggggdk
        wgggggggggggggggkgggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 172 "eraser chosen" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        ddddddddddddddddddddddddddddddddwk
        dgggggggggggggggggggggggggggggggwk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssskssssssssssssswk
        dgssssssssssssssskpksssssssssssswk
        dgsssssssssssssskpspkssssssssssswk
        dgssssssssssssskpspspksssssssssswk
        dgsssssssssssskpspspspkssssssssswk
        dgssssssssssskrspspspspksssssssswk
        dgsssssssssssksrspspspspkssssssswk
        dgssssssssssksrsrspspspspksssssswk
        dgsssssssssksrsrsrspspspspkssssswk
        dgssssssssksrsrsrsrspspspkpssssswk
        dgsssssssksrsrsrsrsrspspkpsssssswk
        dgssssssssksrsrsrsrsrspkpssssssswk
        dgsssssssssksrsrsrsrsrkpsssssssswk
        dgssssssssssksrsrsrsrkrssssssssswk
        dgsssssssssssksrsrsrsksssssssssswk
        dgssssssssssssksrsrskssssssssssswk
        dgsssssssssssssksrsksssssssssssswk
        dgsssssssssssssskskssssssssssssswk
        dgsssssssssssssssksssssssssssssswk
        dwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 173 "selection" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wggggggggggkggggggggggggggggggggdk
        wggggggggggkkgggggggggggggggggggdk
        wggggggggggkkkggggggggggggggggggdk
        wggggggggggkkkkgggggggggggggggggdk
        wggggggggggkkkkkggggggggggggggggdk
        wggggggggggkkkkkkgggggggggggggggdk
        wggggggggggkkkkkkkggggggggggggggdk
        wggggggggggkkkkkkkkgggggggggggggdk
        wggggggggggkkkkkkkkkggggggggggggdk
        wggggggggggkkkkkkkkkkgggggggggggdk
        wggggggggggkkkkkkkkkkkggggggggggdk
        wggggggggggkkkkkkkkkkkggggggggggdk
        wggggggggggkkkkkkkkkkkggggggggggdk
        wggggggggggkkkkkkkkkkkggggggggggdk
        wggggggggggkkkkkkkkkkkggggggggggdk
        wggggggggggkkkkkkkkkkkggggggggggdk
        wgggggggggggggggkkkgggggggggggggdk
        wggggggggggggggggkkgggggggggggggdk
        wggggggggggggggggkkkggggggggggggdk
        wgggggggggggggggggkkggggggggggggdk
        wgggggggggggggggggkkkgggggggggggdk
        wggggggggggggggggggkkgggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 174 "selection chosen" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        ddddddddddddddddddddddddddddddddwk
        dgggggggggggggggggggggggggggggggwk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssskssssssssssssssssssswk
        dgsssssssssskksssssssssssssssssswk
        dgsssssssssskkkssssssssssssssssswk
        dgsssssssssskkkksssssssssssssssswk
        dgsssssssssskkkkkssssssssssssssswk
        dgsssssssssskkkkkksssssssssssssswk
        dgsssssssssskkkkkkkssssssssssssswk
        dgsssssssssskkkkkkkksssssssssssswk
        dgsssssssssskkkkkkkkkssssssssssswk
        dgsssssssssskkkkkkkkkksssssssssswk
        dgsssssssssskkkkkkkkkkkssssssssswk
        dgsssssssssskkkkkkkkkkkssssssssswk
        dgsssssssssskkkkkkkkkkkssssssssswk
        dgsssssssssskkkkkkkkkkkssssssssswk
        dgsssssssssskkkkkkkkkkkssssssssswk
        dgsssssssssskkkkkkkkkkkssssssssswk
        dgssssssssssssssskkksssssssssssswk
        dgsssssssssssssssskksssssssssssswk
        dgsssssssssssssssskkkssssssssssswk
        dgssssssssssssssssskkssssssssssswk
        dgssssssssssssssssskkksssssssssswk
        dgsssssssssssssssssskksssssssssswk
        dwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 175 "magnification" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggkkkkkgggggggggggggdk
        wgggggggggggkkkkkkkkkgggggggggggdk
        wgggggggggkkkwwwwwwwkkkgggggggggdk
        wgggggggggkkwwwwwwwwwkkgggggggggdk
        wggggggggkkwwwwwwwwwwwkkggggggggdk
        wggggggggkwwwwwwwwwwwwwkggggggggdk
        wgggggggkkwwwwwwwwwwwwwkkgggggggdk
        wgggggggkkwwwwwwwwwwwwwkkgggggggdk
        wgggggggkkwwwwwwwwwwwwwkkgggggggdk
        wgggggggkkwwwwwwwwwwwwwkkgggggggdk
        wgggggggkkwwwwwwwwwwwwwkkgggggggdk
        wggggggggkwwwwwwwwwwwwwkggggggggdk
        wggggggggkkwwwwwwwwwwwkkggggggggdk
        wgggggggggkkwwwwwwwwwkkgggggggggdk
        wgggggggggkkkwwwwwwwkkkkkgggggggdk
        wgggggggggggkkkkkkkkkgkkkkggggggdk
        wgggggggggggggkkkkkgggkkkkkgggggdk
        wggggggggggggggggggggggkkkkkggggdk
        wgggggggggggggggggggggggkkkkkgggdk
        wggggggggggggggggggggggggkkkkkggdk
        wgggggggggggggggggggggggggkkkkkgdk
        wggggggggggggggggggggggggggkkkkgdk
        wgggggggggggggggggggggggggggkkkgdk
        wgggggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 176 "magnification dragged" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        ddddddddddddddddddddddddddddddddwk
        dgggggggggggggggggggggggggggggggwk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgssssssssssssskkkkksssssssssssswk
        dgssssssssssskkkkkkkkksssssssssswk
        dgssssssssskkkwwwwwwwkkksssssssswk
        dgssssssssskkwwwwwwwwwkksssssssswk
        dgsssssssskkwwwwwwwwwwwkkssssssswk
        dgsssssssskwwwwwwwwwwwwwkssssssswk
        dgssssssskkwwwwwwwwwwwwwkksssssswk
        dgssssssskkwwwwwwwwwwwwwkksssssswk
        dgssssssskkwwwwwwwwwwwwwkksssssswk
        dgssssssskkwwwwwwwwwwwwwkksssssswk
        dgssssssskkwwwwwwwwwwwwwkksssssswk
        dgsssssssskwwwwwwwwwwwwwkssssssswk
        dgsssssssskkwwwwwwwwwwwkkssssssswk
        dgssssssssskkwwwwwwwwwkksssssssswk
        dgssssssssskkkwwwwwwwkkkkksssssswk
        dgssssssssssskkkkkkkkkskkkkssssswk
        dgssssssssssssskkkkkssskkkkksssswk
        dgsssssssssssssssssssssskkkkkssswk
        dgssssssssssssssssssssssskkkkksswk
        dgsssssssssssssssssssssssskkkkkswk
        dgssssssssssssssssssssssssskkkkkwk
        dgsssssssssssssssssssssssssskkkkwk
        dgssssssssssssssssssssssssssskkkwk
        dwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 177 "listen" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wggggggggggggggggkggbgggggggggggdk
        wgggggggggggggggkkggbbggggggggggdk
        wggggggggggggggkkkggggbbggggggggdk
        wgggggggggggggkkkkgggggbggggggggdk
        wggggggggggggkkkkkggbgggbgggggggdk
        wgggggggkkkkkkkkkkgggbggbbggggggdk
        wgggggggkkkkkkkkkkgggbbggbggggggdk
        wgggggggkkkkkkkkkkggggbggbggggggdk
        wgggggggkkkkkkkkkkggggbggbggggggdk
        wgggggggkkkkkkkkkkggggbggbggggggdk
        wgggggggkkkkkkkkkkgggbbggbggggggdk
        wgggggggkkkkkkkkkkgggbggbbggggggdk
        wggggggggggggkkkkkggbgggbgggggggdk
        wgggggggggggggkkkkgggggbggggggggdk
        wggggggggggggggkkkggggbbggggggggdk
        wgggggggggggggggkkggbbggggggggggdk
        wggggggggggggggggkggbgggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 178 "listen chosen" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 's' 0xA000 0xA000 0xA000
    color 'b' 0x0000 0x0000 0xC000
    color 'r' 0xDDDD 0x3333 0x3333
    color 'p' 0xFFFF 0xCCCC 0xCCCC
    pixels {
        ddddddddddddddddddddddddddddddddwk
        dgggggggggggggggggggggggggggggggwk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssskssbsssssssssswk
        dgssssssssssssssskkssbbssssssssswk
        dgsssssssssssssskkkssssbbssssssswk
        dgssssssssssssskkkksssssbssssssswk
        dgsssssssssssskkkkkssbsssbsssssswk
        dgssssssskkkkkkkkkksssbssbbssssswk
        dgssssssskkkkkkkkkksssbbssbssssswk
        dgssssssskkkkkkkkkkssssbssbssssswk
        dgssssssskkkkkkkkkkssssbssbssssswk
        dgssssssskkkkkkkkkkssssbssbssssswk
        dgssssssskkkkkkkkkksssbbssbssssswk
        dgssssssskkkkkkkkkksssbssbbssssswk
        dgsssssssssssskkkkkssbsssbsssssswk
        dgssssssssssssskkkksssssbssssssswk
        dgsssssssssssssskkkssssbbssssssswk
        dgssssssssssssssskkssbbssssssssswk
        dgsssssssssssssssskssbsssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dgsssssssssssssssssssssssssssssswk
        dwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}
