# The menus the toolbox pops up itself, in French. Their English texts are in the English language
# files (Rsrc/TavrelLang), which are searched before this file once the application has started.

# The window pop-up; the code relies on the item numbers: 1 restore, 2 collapse, 3 zoom, 5 close,
# 7 send to the back, 8 send behind the next window.
'MENU' -9999 {
    id -9999
    title ""
    item "Restaurer"
    item "Réduire en icône"
    item "Agrandir"
    item "-" disabled
    item "Fermer"
    item "-" disabled
    item "Mettre à l'arrière-plan"
    item "Reculer d'un plan"
}
'wmnu' -9999 { letters "_Rdn_F_Mc" }

# The desktop pop-up: 1 desktop picture, 2 inversion colour, 3 sound, 4 font mode.
'MENU' -9998 {
    id -9998
    title ""
    item "Image du bureau…"
    item "Couleur d'inversion…"
    item "Son…"
    item "Mode des polices…"
}
'wmnu' -9998 { letters "_ICSM" }
